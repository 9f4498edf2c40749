// Text files read and written whole, as bytes, with the run time's error messages.
#pragma once

#include <string>
#include <vector>

namespace rtl {

// The run time's message for a system error code (errno, or a Windows error code on Windows).
std::string FileErrorMessage(int code);

// Lines of a text file; a line ends with LF or CR LF, the last one may lack its end.
// Throws InOutError ("File not found" when it does not exist).
std::vector<std::string> ReadTextLines(const std::string& path);

// Writes `lines`, each ended by CR LF, to `tmpPath`, flushes it to disk and renames it over
// `path` in one step, so `path` holds either its old or its new content, never a part.
// On failure `path` is untouched, `tmpPath` is removed and InOutError is thrown.
void ReplaceTextFile(const std::string& path, const std::string& tmpPath,
                     const std::vector<std::string>& lines);

}  // namespace rtl
