// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) 2026 The Keldro developers
#include "support/replace_text_file.h"

#include "platform/textfile_impl.h"

namespace rtl {

void ReplaceTextFile(const std::string& path, const std::string& tmpPath,
                     const std::vector<std::string>& lines) {
    detail::Update(path, tmpPath, nullptr, &lines);
}

}  // namespace rtl
