#pragma once

#include <windows.h>

#include <map>
#include <string>
#include <vector>

// The client side of the UI library's element queries: each process of the library has a
// message-only query window of the class "SOUI.Inspector" titled "SOUI.Inspector.<pid>" that answers
// WM_COPYDATA requests with records (see core/ElementQueries.cpp). For the tools of the tests.
namespace element_queries {

// One record of an answer: its key=value fields, values as sent (escapes of tab, line feed and
// backslash kept).
using AnswerRecord = std::map<std::wstring, std::wstring>;

// The query window's answer to a request ("cmd=...\n" lines without the reply line); empty when it
// did not answer within ten seconds.
std::wstring Query(HWND queryWindow, const std::wstring& request);
// Every query window of the session, and the one of a process (null when it has none).
std::vector<HWND> QueryWindows();
HWND QueryWindowOf(DWORD processId);
// The records of an answer, one a line.
std::vector<AnswerRecord> ParseAnswer(const std::wstring& answer);
// A window handle as a query's field writes it ("0x" and at least eight hex digits, in full), and
// back from that form or a decimal one.
std::wstring HandleField(HWND window);
HWND HandleFromField(const std::wstring& text);

}  // namespace element_queries
