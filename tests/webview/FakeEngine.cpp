/*
 * Implements the recording engine: each replacement entry point appends a "name(arguments)" text
 * to one shared FakeEngine. It also keeps what the control hands over (callbacks with their
 * parameters, the cookie-jar path, the loaded address) and returns the answers the test has set on
 * that object. installFakeEngine resets the shared state and then points each slot it lists in
 * g_wkeApi at these functions. Tests therefore install it before the control is created, and
 * afterwards read the reference it returns or fakeEngine(). callsSince cuts the recorded texts
 * from a chosen call onward.
 */
#include "FakeEngine.h"

#include <cstdarg>
#include <cstdio>

#include "webview/WkeEngine.h"

namespace webviewtest {

namespace {

// The one instance every replacement function writes to. installFakeEngine assigns a fresh value
// to it rather than making a new object, so references handed out earlier keep pointing at the
// reset state.
FakeEngine g_fake;

// A pointer as the call texts show it ("0x1a2b"); the tests read it back rather than write it alike.
std::string pointerText(const void* p) {
    // 32 chars hold "0x", up to 16 hex digits of a 64-bit value and the terminator. Widening
    // through unsigned long long gives the same text on 32- and 64-bit builds, and a null pointer
    // prints as "0x0".
    char b[32];
    std::snprintf(b, sizeof b, "0x%llx", static_cast<unsigned long long>(reinterpret_cast<uintptr_t>(p)));
    return b;
}

// Calls on the fake's own handle print as "view", so expected texts need not spell out its
// address. Any other handle, null included, prints as a pointer.
std::string viewText(wkeWebView v) {
    return v == FakeEngine::view() ? "view" : pointerText(v);
}

// The format attribute lets the compiler check each format string against its arguments.
void log(const char* format, ...) __attribute__((format(printf, 1, 2)));
void log(const char* format, ...) {
    // vsnprintf bounds the text to 511 characters plus the terminator before it is appended, in
    // call order, to the shared log.
    char b[512];
    va_list args;
    va_start(args, format);
    std::vsnprintf(b, sizeof b, format, args);
    va_end(args);
    g_fake.calls.emplace_back(b);
}

wkeWebView WKE_CALL createWebView() {
    log("wkeCreateWebView()");
    // Returning null when createFails is set lets tests drive the control down its path where no
    // view exists.
    return g_fake.createFails ? nullptr : FakeEngine::view();
}
void WKE_CALL destroyWebView(wkeWebView v) {
    log("wkeDestroyWebView(%s)", viewText(v).c_str());
}
void WKE_CALL setHandle(wkeWebView v, HWND h) {
    log("wkeSetHandle(%s,%s)", viewText(v).c_str(), pointerText(h).c_str());
}
void WKE_CALL setNewWindows(wkeWebView v, bool enable) {
    log("wkeSetNavigationToNewWindowEnable(%s,%d)", viewText(v).c_str(), enable ? 1 : 0);
}
void WKE_CALL onPaintUpdated(wkeWebView v, wkePaintUpdatedCallback cb, void* param) {
    log("wkeOnPaintUpdated(%s,%s)", viewText(v).c_str(), pointerText(param).c_str());
    // The callback and its parameter are kept so a test can later invoke the callback as the
    // engine would, for example to report a repainted rectangle.
    g_fake.paintCallback = cb;
    g_fake.paintParam = param;
}
void WKE_CALL onUrlChanged(wkeWebView v, wkeURLChangedCallback cb, void* param) {
    log("wkeOnURLChanged(%s,%s)", viewText(v).c_str(), pointerText(param).c_str());
    g_fake.urlCallback = cb;
    g_fake.urlParam = param;
}
const wchar_t* WKE_CALL toStringW(wkeString s) {
    log("wkeToStringW(%s)", pointerText(s).c_str());
    // Answers the same fixed address whatever string arrives. The log records only the incoming
    // pointer, so tests can check that the pointer reached here uncut.
    return L"http://changed/";
}
void WKE_CALL setCookieJar(wkeWebView v, const wchar_t* path) {
    log("wkeSetCookieJarFullPath(%s)", viewText(v).c_str());
    // A null path is stored as the text "(null)", so a test can tell it from an empty path.
    g_fake.jarPath = path ? path : L"(null)";
}
void WKE_CALL loadUrl(wkeWebView v, const char* url) {
    log("wkeLoadURL(%s,%s)", viewText(v).c_str(), url ? url : "(null)");
    // A null URL leaves loadedUrl empty, while the log shows "(null)".
    g_fake.loadedUrl = url ? url : "";
}
void WKE_CALL resize(wkeWebView v, int w, int h) {
    log("wkeResize(%s,%d,%d)", viewText(v).c_str(), w, h);
}
HDC WKE_CALL getViewDC(wkeWebView v) {
    log("wkeGetViewDC(%s)", viewText(v).c_str());
    return g_fake.viewDC;
}
bool WKE_CALL fireMouse(wkeWebView v, unsigned msg, int x, int y, unsigned flags) {
    log("wkeFireMouseEvent(%s,0x%x,%d,%d,0x%x)", viewText(v).c_str(), msg, x, y, flags);
    // The answer decides whether the control treats the event as consumed. Setting mouseHandled
    // false lets tests see the control fall back to its base handling.
    return g_fake.mouseHandled;
}
bool WKE_CALL fireWheel(wkeWebView v, int x, int y, int delta, unsigned flags) {
    log("wkeFireMouseWheelEvent(%s,%d,%d,%d,0x%x)", viewText(v).c_str(), x, y, delta, flags);
    return g_fake.wheelHandled;
}
bool WKE_CALL fireKeyDown(wkeWebView v, unsigned key, unsigned flags, bool sys) {
    log("wkeFireKeyDownEvent(%s,%u,0x%x,%d)", viewText(v).c_str(), key, flags, sys ? 1 : 0);
    return g_fake.keyHandled;
}
bool WKE_CALL fireKeyUp(wkeWebView v, unsigned key, unsigned flags, bool sys) {
    log("wkeFireKeyUpEvent(%s,%u,0x%x,%d)", viewText(v).c_str(), key, flags, sys ? 1 : 0);
    return g_fake.keyHandled;
}
bool WKE_CALL fireKeyPress(wkeWebView v, unsigned ch, unsigned flags, bool sys) {
    log("wkeFireKeyPressEvent(%s,%u,0x%x,%d)", viewText(v).c_str(), ch, flags, sys ? 1 : 0);
    return g_fake.keyHandled;
}
void WKE_CALL setFocus(wkeWebView v) {
    log("wkeSetFocus(%s)", viewText(v).c_str());
}
void WKE_CALL killFocus(wkeWebView v) {
    log("wkeKillFocus(%s)", viewText(v).c_str());
}
wkeRect WKE_CALL getCaret(wkeWebView v) {
    log("wkeGetCaret(%s)", viewText(v).c_str());
    return g_fake.caret;
}
int WKE_CALL cursorType(wkeWebView v) {
    log("wkeGetCursorInfoType(%s)", viewText(v).c_str());
    return g_fake.cursorType;
}
void WKE_CALL shutdown() {
    log("wkeShutdown()");
}
void WKE_CALL bindFunction(const char* name, jsNativeFunction, unsigned argc) {
    log("jsBindFunction(%s,%u)", name, argc);
}
jsValue WKE_CALL arg(jsExecState, int index) {
    log("jsArg(%d)", index);
    // Returns 0 as the value handle. toStringJs ignores the value it gets and answers an empty
    // string.
    return 0;
}
const wchar_t* WKE_CALL toStringJs(jsExecState, jsValue) {
    log("jsToStringW()");
    return L"";
}
jsValue WKE_CALL undefinedValue() {
    log("jsUndefined()");
    return 0;
}

}  // namespace

FakeEngine& fakeEngine() {
    return g_fake;
}

FakeEngine& installFakeEngine() {
    // Resetting first keeps the answers and recordings of a previous test from leaking into the
    // next one.
    g_fake = FakeEngine();
    // Only the entry points assigned below are replaced; any other slot of the table keeps
    // whatever it held.
    WkeApi& a = g_wkeApi;
    a.wkeCreateWebView = createWebView;
    a.wkeDestroyWebView = destroyWebView;
    a.wkeSetHandle = setHandle;
    a.wkeSetNavigationToNewWindowEnable = setNewWindows;
    a.wkeOnPaintUpdated = onPaintUpdated;
    a.wkeOnURLChanged = onUrlChanged;
    a.wkeToStringW = toStringW;
    a.wkeSetCookieJarFullPath = setCookieJar;
    a.wkeLoadURL = loadUrl;
    a.wkeResize = resize;
    a.wkeGetViewDC = getViewDC;
    a.wkeFireMouseEvent = fireMouse;
    a.wkeFireMouseWheelEvent = fireWheel;
    a.wkeFireKeyDownEvent = fireKeyDown;
    a.wkeFireKeyUpEvent = fireKeyUp;
    a.wkeFireKeyPressEvent = fireKeyPress;
    a.wkeSetFocus = setFocus;
    a.wkeKillFocus = killFocus;
    a.wkeGetCaret = getCaret;
    a.wkeGetCursorInfoType = cursorType;
    a.wkeShutdown = shutdown;
    a.jsBindFunction = bindFunction;
    a.jsArg = arg;
    a.jsToStringW = toStringJs;
    a.jsUndefined = undefinedValue;
    return g_fake;
}

std::vector<std::string> callsSince(const std::string& from) {
    std::vector<std::string> out;
    bool found = false;
    for (const std::string& c : g_fake.calls) {
        // Once a call's text starts with `from`, found stays true, so that call and every later
        // one are copied. An empty `from` matches the first call and returns them all, and no
        // match returns an empty vector. Example: calls {A(), B(1), C()} with from "B(" yield
        // {B(1), C()}.
        found = found || c.compare(0, from.size(), from) == 0;
        if (found) {
            out.push_back(c);
        }
    }
    return out;
}

}  // namespace webviewtest
