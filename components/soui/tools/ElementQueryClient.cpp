// The client side of the UI library's element queries (see core/ElementQueries.cpp).
#include "ElementQueryClient.h"

#include <cwchar>

namespace element_queries {
namespace {

// Tags the requests this client sends and the replies it accepts; a reply with any other dwData
// leaves the answer untouched.
const ULONG_PTR kQueryMagic = 0x534F5549;
// The library's name for its query windows, part of its interface; the title adds ".<pid>".
const wchar_t kQueryWindowClass[] = L"SOUI.Inspector";

// Filled by ReplyProc while Query waits, and cleared at the start of each query, so it holds only
// the reply to the latest one.
std::wstring g_answer;

LRESULT CALLBACK ReplyProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
    if (msg == WM_COPYDATA) {
        const auto* cds = reinterpret_cast<const COPYDATASTRUCT*>(lParam);
        if (cds && cds->dwData == kQueryMagic && cds->lpData) {
            // cbData counts bytes; the text is then cut at its first zero, so a reply sent with
            // its terminator ends without it.
            g_answer.assign(static_cast<const wchar_t*>(cds->lpData), cds->cbData / sizeof(wchar_t));
            g_answer.resize(wcslen(g_answer.c_str()));
        }
        return 1;
    }
    return DefWindowProcW(hwnd, msg, wParam, lParam);
}

HWND ReplyWindow() {
    // Created once, on first use, as a message-only window that later calls reuse.
    static HWND hwnd = nullptr;
    if (!hwnd) {
        WNDCLASSW wc = {};
        wc.lpfnWndProc = &ReplyProc;
        wc.hInstance = GetModuleHandleW(nullptr);
        wc.lpszClassName = L"SOUI.InspectorReply";
        RegisterClassW(&wc);
        hwnd = CreateWindowW(wc.lpszClassName, L"", 0, 0, 0, 0, 0, HWND_MESSAGE, nullptr, wc.hInstance, nullptr);
    }
    return hwnd;
}

}  // namespace

std::wstring Query(HWND queryWindow, const std::wstring& request) {
    // The first line names this process's reply window, as a handle field, so the query window
    // knows where to send its answer.
    const std::wstring text = L"reply=" + HandleField(ReplyWindow()) + L"\n" + request;
    COPYDATASTRUCT cds = {kQueryMagic, static_cast<DWORD>((text.size() + 1) * sizeof(wchar_t)),
                          const_cast<wchar_t*>(text.c_str())};
    g_answer.clear();
    DWORD_PTR result = 0;
    // While this send waits, messages sent to this thread are dispatched, so a reply sent back
    // before the query window returns is already in g_answer; with no reply within ten seconds, or
    // a hung window, the answer stays empty.
    SendMessageTimeoutW(queryWindow, WM_COPYDATA, reinterpret_cast<WPARAM>(ReplyWindow()),
                        reinterpret_cast<LPARAM>(&cds), SMTO_ABORTIFHUNG, 10000, &result);
    return g_answer;
}

std::vector<HWND> QueryWindows() {
    std::vector<HWND> all;
    HWND after = nullptr;
    while ((after = FindWindowExW(HWND_MESSAGE, after, kQueryWindowClass, nullptr)) != nullptr) {
        all.push_back(after);
    }
    return all;
}

std::vector<AnswerRecord> ParseAnswer(const std::wstring& answer) {
    std::vector<AnswerRecord> records;
    size_t at = 0;
    // Lines split at line feeds and fields at tabs; a field without '=' is dropped, a repeated key
    // keeps its last value, and an empty line adds no record: "a=1\tb=2\n\nc=3" gives two records.
    while (at < answer.size()) {
        size_t end = answer.find(L'\n', at);
        if (end == std::wstring::npos) {
            end = answer.size();
        }
        AnswerRecord rec;
        size_t f = at;
        while (f < end) {
            size_t tab = answer.find(L'\t', f);
            if (tab == std::wstring::npos || tab > end) {
                tab = end;
            }
            const std::wstring field = answer.substr(f, tab - f);
            const size_t eq = field.find(L'=');
            if (eq != std::wstring::npos) {
                rec[field.substr(0, eq)] = field.substr(eq + 1);
            }
            f = tab + 1;
        }
        if (!rec.empty()) {
            records.push_back(rec);
        }
        at = end + 1;
    }
    return records;
}

std::wstring HandleField(HWND window) {
    wchar_t text[32] = {};
    // "%IX": pointer-sized.
    _snwprintf(text, 31, L"0x%08IX", reinterpret_cast<UINT_PTR>(window));
    return text;
}

HWND HandleFromField(const std::wstring& text) {
    // Base 0 reads "0x" text as hex and plain digits as decimal; text that is no number gives a
    // null handle.
    return reinterpret_cast<HWND>(static_cast<UINT_PTR>(wcstoull(text.c_str(), nullptr, 0)));
}

HWND QueryWindowOf(DWORD processId) {
    const std::wstring title = std::wstring(kQueryWindowClass) + L"." + std::to_wstring(processId);
    return FindWindowExW(HWND_MESSAGE, nullptr, kQueryWindowClass, title.c_str());
}

}  // namespace element_queries
