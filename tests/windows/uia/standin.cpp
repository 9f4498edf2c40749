// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) 2026 The Keldro developers
// A stand-in for UIAutomationCore.dll under Wine, whose own has no UiaRaiseNotificationEvent: it
// exports what Qt and the game look up there and writes each notification raised to the file
// that KELDRO_UIA_LOG names, one line each, as UTF-8:
//   host HWND                       a provider made for that window
//   free HWND                       that provider released for the last time
//   notify HWND KIND PROCESSING ACTIVITY<tab>TEXT
// HWND is "foreign" for a provider not made here. Clients are always listening.
#include <windows.h>

#include <new>

namespace {

HANDLE Log() {
    static HANDLE log = [] {
        wchar_t path[MAX_PATH];
        if (GetEnvironmentVariableW(L"KELDRO_UIA_LOG", path, MAX_PATH) == 0) {
            return INVALID_HANDLE_VALUE;
        }
        return CreateFileW(path, FILE_APPEND_DATA, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                           OPEN_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
    }();
    return log;
}

// One whole line per write, so that a reader never sees half of one, even if the game is killed.
void Write(const char* head, const wchar_t* text) {
    char line[8192];
    int n = lstrlenA(head);
    if (n >= int(sizeof line) - 2) {
        return;
    }
    CopyMemory(line, head, n);
    if (text != nullptr) {
        line[n++] = '\t';
        const int bytes = WideCharToMultiByte(CP_UTF8, 0, text, -1, line + n,
                                              int(sizeof line) - n - 1, nullptr, nullptr);
        // A text that does not fit cannot pass for what was said.
        n = bytes > 0 ? n + bytes - 1 : n + wsprintfA(line + n, "(too long)");
    }
    line[n++] = '\n';
    DWORD written = 0;
    WriteFile(Log(), line, DWORD(n), &written, nullptr);
}

// The element provider of a window, known by its vtable; nothing asks it more than IUnknown.
class Host final : public IUnknown {
public:
    explicit Host(HWND window) : window_(window) {}
    HWND window() const { return window_; }

    HRESULT STDMETHODCALLTYPE QueryInterface(REFIID iid, void** out) override {
        if (out == nullptr) {
            return E_POINTER;
        }
        if (IsEqualIID(iid, IID_IUnknown)) {
            *out = this;
            AddRef();
            return S_OK;
        }
        *out = nullptr;
        return E_NOINTERFACE;
    }
    ULONG STDMETHODCALLTYPE AddRef() override { return ULONG(InterlockedIncrement(&refs_)); }
    ULONG STDMETHODCALLTYPE Release() override {
        const LONG left = InterlockedDecrement(&refs_);
        if (left == 0) {
            char head[64];
            wsprintfA(head, "free %p", static_cast<void*>(window_));
            Write(head, nullptr);
            this->~Host();
            HeapFree(GetProcessHeap(), 0, this);
        }
        return ULONG(left);
    }

private:
    HWND window_;
    LONG refs_ = 1;
};

void* HostVtable() {
    static Host probe(nullptr);
    return *reinterpret_cast<void**>(&probe);
}

}  // namespace

extern "C" {

__declspec(dllexport) HRESULT WINAPI UiaHostProviderFromHwnd(HWND window, IUnknown** provider) {
    if (provider == nullptr) {
        return E_INVALIDARG;
    }
    void* memory = HeapAlloc(GetProcessHeap(), 0, sizeof(Host));
    if (memory == nullptr) {
        *provider = nullptr;
        return E_OUTOFMEMORY;
    }
    *provider = new (memory) Host(window);
    char head[64];
    wsprintfA(head, "host %p", static_cast<void*>(window));
    Write(head, nullptr);
    return S_OK;
}

__declspec(dllexport) HRESULT WINAPI
    UiaRaiseNotificationEvent(IUnknown* provider, int kind, int processing, BSTR text,
                              BSTR activity) {
    if (provider == nullptr) {
        return E_INVALIDARG;
    }
    char window[32] = "foreign";
    if (*reinterpret_cast<void**>(provider) == HostVtable()) {
        wsprintfA(window, "%p", static_cast<void*>(static_cast<Host*>(provider)->window()));
    }
    char activityUtf8[256] = "";
    if (activity != nullptr) {
        WideCharToMultiByte(CP_UTF8, 0, activity, -1, activityUtf8, sizeof activityUtf8 - 1,
                            nullptr, nullptr);
    }
    char head[512];
    wsprintfA(head, "notify %s %d %d %s", window, kind, processing, activityUtf8);
    Write(head, text != nullptr ? text : L"");
    return S_OK;
}

// What Qt's own UI Automation support looks up beside them; nothing of it is checked here.
__declspec(dllexport) LRESULT WINAPI UiaReturnRawElementProvider(HWND, WPARAM, LPARAM, void*) {
    return 0;
}
__declspec(dllexport) HRESULT WINAPI UiaRaiseAutomationEvent(void*, int) {
    return S_OK;
}
__declspec(dllexport) HRESULT WINAPI
    UiaRaiseAutomationPropertyChangedEvent(void*, int, VARIANT, VARIANT) {
    return S_OK;
}
__declspec(dllexport) BOOL WINAPI UiaClientsAreListening() {
    return TRUE;
}

}  // extern "C"
