// SWkeWebkit in real host windows of the UI library, over an engine of recording functions: what
// the control passes to the engine for each message, attribute and callback, and what it paints.
#include <windows.h>

#include <imm.h>

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "FakeEngine.h"
#include "UiFixture.h"
#include "UiRefusals.h"
#include "foundation/DataDir.h"
#include "webview/SWkeWebkit.h"
#include "webview/WkeCursor.h"
#include "webview/WkeEngine.h"
#include "webview/WkeEngineHolder.h"

using namespace SOUI;
using namespace webviewtest;

namespace {

// The web view of the layouts, recording when the base's mouse handling runs.
class ProbeWebkit : public SWkeWebkit {
  public:
    // A function-local static counter shared by every instance; SetUp resets it so each test
    // counts only its own base calls.
    static int& baseMouseCalls() {
        static int n = 0;
        return n;
    }

  protected:
    // Runs only when the control's mouse handling falls through to the base OnMouseEvent. The
    // count tells messages the engine took from those passed on.
    BOOL OnMouseEvent(UINT msg, WPARAM flags, const POINT& pt) override {
        ++baseMouseCalls();
        return SWkeWebkit::OnMouseEvent(msg, flags, pt);
    }
};

// Lower-case hex with "0x", the form the fake uses for messages and flags; WM_LBUTTONDOWN prints
// as 0x201.
std::string hex(unsigned v) {
    char b[16];
    snprintf(b, sizeof b, "0x%x", v);
    return b;
}

// A pointer's value, and one read back from a call's text, in 64 bits on both builds.
unsigned long long address(const void* p) {
    // Widened through uintptr_t, so a 32-bit pointer compares equal to the 64-bit value parsed
    // from a call's text.
    return reinterpret_cast<std::uintptr_t>(p);
}

// The pointer a recorded call shows after `prefix`, up to its closing parenthesis: a text cut to 32
// bits then differs from a 64-bit pointer. 0, and a failure, when the call has another form.
unsigned long long pointerAfter(const std::string& call, const std::string& prefix) {
    const std::string start = prefix + "0x";
    // Index of the last character, which must be ")". The size check below rejects texts too short
    // to hold the prefix, at least one digit and the parenthesis.
    const size_t end = call.size() - 1;  // the closing parenthesis
    // Accepts only the prefix, then "0x", then lower-case hex digits running up to the final ")".
    // Example: with prefix "wkeSetHandle(view,", the call "wkeSetHandle(view,0x1a2b)" parses to
    // 0x1a2b.
    if (call.size() < start.size() + 2 || call.compare(0, start.size(), start) != 0 || call[end] != ')' ||
        call.find_first_not_of("0123456789abcdef", start.size()) != end) {
        ADD_FAILURE() << call << " is not " << start << "<hex digits>)";
        return 0;
    }
    // Parses the digits between "0x" and ")" as base 16 into 64 bits.
    return std::stoull(call.substr(start.size(), end - start.size()), nullptr, 16);
}

// A page at the top of the address space: on the 64-bit build its address needs more than 32 bits,
// so a pointer cut to 32 bits on its way shows.
struct TopPage {
    // MEM_TOP_DOWN asks for the highest free address. The test checks that the page really lies
    // above 4 GB on a 64-bit build before relying on it.
    void* p = VirtualAlloc(nullptr, 4096, MEM_RESERVE | MEM_COMMIT | MEM_TOP_DOWN, PAGE_READWRITE);
    TopPage() = default;
    // Copying is deleted, so the destructor releases the page exactly once.
    TopPage(const TopPage&) = delete;
    TopPage& operator=(const TopPage&) = delete;
    ~TopPage() {
        if (p) {
            VirtualFree(p, 0, MEM_RELEASE);
        }
    }
};

class WebViewTest : public ::testing::Test {
  protected:
    void SetUp() override {
        // Registered with replacement, so the layouts' wkeWebkit elements are built as
        // ProbeWebkit. The fake is installed next, before any host creates a view.
        UiApp::get().app().RegisterFactory(TplSObjectFactory<ProbeWebkit>(), TRUE);
        fake_ = &installFakeEngine();
        ProbeWebkit::baseMouseCalls() = 0;
    }

    void TearDown() override {
        if (host_) {
            delete host_;
        }
    }

    // Creates the host window of a layout and finds its web view.
    SWkeWebkit* open(const wchar_t* layout = L"LAYOUT:XML_WEBWND", const wchar_t* name = L"web") {
        // host_ is set before creation, so TearDown deletes the host even when its window could
        // not be created; open then returns null.
        host_ = new TestHost(layout);
        hwnd_ = host_->Create(nullptr);
        if (!hwnd_) {
            return nullptr;
        }
        return host_->FindChildByName2<SWkeWebkit>(name);
    }

    // Sent synchronously, so the control has handled the message and made its engine calls by the
    // time this returns.
    LRESULT send(UINT msg, WPARAM wParam, LPARAM lParam) { return SendMessageW(hwnd_, msg, wParam, lParam); }

    FakeEngine* fake_ = nullptr;
    TestHost* host_ = nullptr;
    HWND hwnd_ = nullptr;
};

TEST(WebViewClass, AnswersItsClassExactlyAndTheBaseForTheRest) {
    SWkeWebkit web;
    EXPECT_STREQ(SWkeWebkit::GetClassName(), L"wkeWebkit");
    EXPECT_EQ(SWkeWebkit::GetClassType(), 1);
    EXPECT_STREQ(web.GetObjectClass(), L"wkeWebkit");
    EXPECT_EQ(web.GetObjectType(), 1);
    EXPECT_EQ(web.OnGetDlgCode(), 0xFFFFu);
    // The exact-case name and the base name "window" match. Other casings, a trailing space, an
    // unrelated class and null do not.
    struct Case {
        const wchar_t* name;
        BOOL is;
    } cases[] = {{L"wkeWebkit", TRUE}, {L"wkewebkit", FALSE}, {L"WKEWEBKIT", FALSE}, {L"wkeWebkit ", FALSE},
                 {L"window", TRUE},    {L"button", FALSE},    {nullptr, FALSE}};
    for (const Case& c : cases) {
        EXPECT_EQ(web.IsClass(c.name), c.is) << (c.name ? std::string(c.name, c.name + wcslen(c.name)) : "null");
    }
}

TEST(WebViewClass, MapsEveryEngineCursorToItsSystemCursor) {
    // Turns an IDC_ resource pseudo-pointer into its integer id, so expected and mapped cursors
    // compare as numbers.
    auto id = [](LPCWSTR idc) { return static_cast<unsigned>(reinterpret_cast<UINT_PTR>(idc)); };
    // Every type from 0 to 31 starts as the arrow, and the lines below overwrite the types that
    // map elsewhere. The out-of-range types -1 and 1000 must also give the arrow.
    std::vector<unsigned> expected(32, id(IDC_ARROW));
    expected[1] = id(IDC_CROSS);
    expected[2] = id(IDC_HAND);
    expected[3] = id(IDC_IBEAM);
    expected[4] = id(IDC_WAIT);
    expected[5] = id(IDC_HELP);
    for (int t : {6, 13, 15, 19})
        expected[static_cast<size_t>(t)] = id(IDC_SIZEWE);
    for (int t : {7, 10, 14, 18})
        expected[static_cast<size_t>(t)] = id(IDC_SIZENS);
    for (int t : {8, 12, 16})
        expected[static_cast<size_t>(t)] = id(IDC_SIZENESW);
    for (int t : {9, 11, 17})
        expected[static_cast<size_t>(t)] = id(IDC_SIZENWSE);
    expected[29] = id(IDC_SIZEALL);
    for (int t = 0; t < 32; ++t) {
        EXPECT_EQ(mapWkeCursor(t), expected[static_cast<size_t>(t)]) << "type " << t;
    }
    EXPECT_EQ(mapWkeCursor(-1), id(IDC_ARROW));
    EXPECT_EQ(mapWkeCursor(1000), id(IDC_ARROW));
}

TEST_F(WebViewTest, CreationMakesTheViewAndLoadsTheLayoutAddressWithTheCookieJar) {
    SWkeWebkit* web = open();
    ASSERT_NE(web, nullptr) << "the layout's wkeWebkit element is a web view";
    const std::vector<std::string>& calls = fake_->calls;
    // The first seven calls come in a fixed order: create, attach to the host window, disable new
    // windows, register the paint and address callbacks, set the cookie jar, then load the
    // layout's address.
    ASSERT_GE(calls.size(), 7u);
    EXPECT_EQ(calls[0], "wkeCreateWebView()");
    // The host window handle and the control's own address are compared as 64-bit numbers, so a
    // pointer cut to 32 bits fails on a 64-bit build.
    EXPECT_EQ(pointerAfter(calls[1], "wkeSetHandle(view,"), address(hwnd_)) << calls[1];
    EXPECT_EQ(calls[2], "wkeSetNavigationToNewWindowEnable(view,0)");
    EXPECT_EQ(pointerAfter(calls[3], "wkeOnPaintUpdated(view,"), address(web)) << calls[3];
    EXPECT_EQ(std::vector<std::string>(calls.begin() + 4, calls.begin() + 7),
              std::vector<std::string>({"wkeOnURLChanged(view,0x0)", "wkeSetCookieJarFullPath(view)",
                                        "wkeLoadURL(view,http://layout.test/\xE9\xA1\xB5\xE9\x9D\xA2?q=1)"}));
    // The jar path the fake kept must be the full wide path under the local application-data
    // directory.
    EXPECT_EQ(fake_->jarPath, std::wstring(getLocalAppDataDir().c_str()) + L"\\BravikPdfEditor\\cookie\\cookie.dat");
    EXPECT_TRUE(web->IsFocusable());

    // The layout places the view: its window size goes to the engine.
    const RECT w = windowOf(web);
    const std::string resize =
        "wkeResize(view," + std::to_string(w.right - w.left) + "," + std::to_string(w.bottom - w.top) + ")";
    // The layout's resize may come among other calls, so only its presence is checked.
    EXPECT_NE(std::find(fake_->calls.begin(), fake_->calls.end(), resize), fake_->calls.end()) << resize;
    fake_->calls.clear();
    // Resizing the host lays the view out again; exactly one wkeResize with the view's new window
    // size must follow.
    SetWindowPos(hwnd_, nullptr, 0, 0, 600, 500, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
    const RECT w2 = windowOf(web);
    EXPECT_EQ(fake_->calls, std::vector<std::string>({"wkeResize(view," + std::to_string(w2.right - w2.left) + "," +
                                                      std::to_string(w2.bottom - w2.top) + ")"}));
}

TEST_F(WebViewTest, TheUrlAttributeIsTakenInAnyLetterCaseAndLoadsOnceTheViewExists) {
    SWkeWebkit* web = open();
    ASSERT_NE(web, nullptr);
    // Names match in any letter case. With loading TRUE the address is only stored and S_OK
    // returned. With FALSE it is loaded and S_FALSE returned. An unknown name returns E_FAIL and
    // calls nothing.
    struct Case {
        const wchar_t* name;
        BOOL loading;
        bool loads;
        HRESULT result;
    } cases[] = {
        {L"url", FALSE, true, S_FALSE}, {L"URL", FALSE, true, S_FALSE},  {L"Url", FALSE, true, S_FALSE},
        {L"url", TRUE, false, S_OK},    {L"urls", FALSE, false, E_FAIL},
    };
    for (const Case& c : cases) {
        fake_->calls.clear();
        const HRESULT hr = web->SetAttribute(c.name, L"https://h/登录", c.loading);
        EXPECT_EQ(hr, c.result) << std::string(c.name, c.name + wcslen(c.name));
        if (c.loads) {
            // Each load sets the cookie jar again before loading, and the wide address reaches the
            // engine as a narrow string.
            EXPECT_EQ(fake_->calls, std::vector<std::string>({"wkeSetCookieJarFullPath(view)",
                                                              "wkeLoadURL(view,https://h/\xE7\x99\xBB\xE5\xBD\x95)"}));
        } else {
            EXPECT_TRUE(fake_->calls.empty())
                << std::string(c.name, c.name + wcslen(c.name)) << ": " << fake_->calls.size();
        }
    }
    // The other name is no attribute of the control: the UI library refuses it.
    EXPECT_EQ(souitest::takeRefusals(),
              std::vector<std::wstring>{L"refused attribute urls=\"https://h/登录\" of wkeWebkit \"web\" of "
                                        L"LAYOUT:XML_WEBWND: no attribute of the kind wkeWebkit"});
    // A stored address is what the next load uses.
    web->SetAttribute(L"url", L"http://stored/", TRUE);
    fake_->calls.clear();
    web->loadUrl();
    EXPECT_EQ(fake_->loadedUrl, "http://stored/");
}

TEST_F(WebViewTest, WithoutAViewTheAddressIsOnlyStoredAndNothingReachesTheEngine) {
    // With createFails set, no view exists. Each path below must then stop before any engine call,
    // so the log keeps only the creation attempt.
    fake_->createFails = true;
    SWkeWebkit* web = open();
    ASSERT_NE(web, nullptr);
    EXPECT_EQ(fake_->calls, std::vector<std::string>({"wkeCreateWebView()"}));
    EXPECT_FALSE(web->IsFocusable());
    web->SetAttribute(L"url", L"http://later/", FALSE);
    const RECT c = clientOf(web);
    send(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(c.left + 1, c.top + 1));
    LRESULT r = 0;
    EXPECT_FALSE(web->ProcessSwndMessage(WM_KEYDOWN, 'A', 0, r));
    // Even without a view, OnSetCursor answers TRUE and makes no engine call.
    EXPECT_TRUE(web->OnSetCursor({0, 0}));
    EXPECT_EQ(fake_->calls, std::vector<std::string>({"wkeCreateWebView()"}));

    SWkeWebkit alone;
    // A control with no container answers 1 when creation fails and 0 once the engine yields a
    // view. It then attaches to a null host window.
    EXPECT_EQ(alone.SendSwndMessage(WM_CREATE), 1) << "creation failed";
    fake_->createFails = false;
    fake_->calls.clear();
    EXPECT_EQ(alone.SendSwndMessage(WM_CREATE), 0);
    EXPECT_EQ(fake_->calls.front(), "wkeCreateWebView()");
    EXPECT_EQ(fake_->calls[1], "wkeSetHandle(view,0x0)") << "no container: no host window";
}

TEST_F(WebViewTest, MouseMessagesReachTheEngineAtClientCoordinatesWithMaskedFlags) {
    SWkeWebkit* web = open();
    ASSERT_NE(web, nullptr);
    const RECT c = clientOf(web);
    const RECT w = windowOf(web);
    // The margin makes the client and window origins differ, so coordinates taken from the wrong
    // origin show in the offsets.
    ASSERT_NE(c.left, w.left) << "the layout gives the view a margin";
    const SWND self = web->GetSwnd();
    // Each case sends at an offset from the client origin. The engine must see that offset and the
    // flags masked to 0x1F; for example MK_LBUTTON|MK_CONTROL|0xFF00 = 0xFF09 arrives as 0x9.
    // Presses give the view focus and capture, releases drop the capture, and a move or double
    // click changes neither.
    struct Case {
        UINT msg;
        WPARAM wParam;
        int dx, dy;
        SWND focusAfter;
        SWND captureAfter;
    } cases[] = {
        {WM_MOUSEMOVE, MK_SHIFT | 0x20, 5, 6, 0, 0},
        {WM_LBUTTONDBLCLK, MK_LBUTTON | 0x100, 1, 1, 0, 0},
        {WM_LBUTTONDOWN, MK_LBUTTON | MK_CONTROL | 0xFF00, 0, 0, self, self},
        {WM_LBUTTONUP, 0x20, 0, 0, self, 0},
        {WM_RBUTTONDOWN, MK_RBUTTON, 7, 8, self, self},
        {WM_RBUTTONUP, 0, 7, 8, self, 0},
        {WM_MBUTTONDOWN, MK_MBUTTON | 0x40, 2, 3, self, self},
        {WM_MBUTTONUP, 0, 2, 3, self, 0},
    };
    for (const Case& k : cases) {
        // Focus is cleared before the cases that must leave it unset, so focus from another press
        // cannot carry over.
        if (k.msg == WM_MOUSEMOVE || k.msg == WM_LBUTTONDBLCLK) {
            host_->OnSetSwndFocus(0);
        }
        fake_->calls.clear();
        send(k.msg, k.wParam, MAKELPARAM(c.left + k.dx, c.top + k.dy));
        const std::string expected = "wkeFireMouseEvent(view," + hex(k.msg) + "," + std::to_string(k.dx) + "," +
                                     std::to_string(k.dy) + "," + hex(static_cast<unsigned>(k.wParam & 0x1F)) + ")";
        EXPECT_NE(std::find(fake_->calls.begin(), fake_->calls.end(), expected), fake_->calls.end())
            << expected << " for " << hex(k.msg);
        EXPECT_EQ(host_->GetFocus(), k.focusAfter) << hex(k.msg);
        EXPECT_EQ(host_->GetCapture(), k.captureAfter) << hex(k.msg);
    }
    // The fake answered handled for every message, so the base handling never ran.
    EXPECT_EQ(ProbeWebkit::baseMouseCalls(), 0) << "the engine handled each message";

    // What the engine leaves goes to the base's processing.
    fake_->mouseHandled = false;
    // With the engine declining, the control passes the move to its base, and the counter shows
    // it.
    send(WM_MOUSEMOVE, 0, MAKELPARAM(c.left + 2, c.top + 2));
    EXPECT_EQ(ProbeWebkit::baseMouseCalls(), 1);
}

TEST_F(WebViewTest, TheWheelReachesTheEngineAtWindowCoordinates) {
    SWkeWebkit* web = open();
    ASSERT_NE(web, nullptr);
    const RECT w = windowOf(web);
    POINT corner = {w.left, w.top};
    ClientToScreen(hwnd_, &corner);
    fake_->calls.clear();
    // The wheel's lParam is in screen coordinates, and the engine gets it relative to the view's
    // window rectangle, so the corner maps to 0,0. The flags keep MK_CONTROL (0x8) and lose 0x40,
    // and the delta is the signed high word, -240.
    send(WM_MOUSEWHEEL, MAKEWPARAM(MK_CONTROL | 0x40, static_cast<WORD>(-240)), MAKELPARAM(corner.x, corner.y));
    EXPECT_EQ(fake_->calls, std::vector<std::string>({"wkeFireMouseWheelEvent(view,0,0,-240,0x8)"}));
    fake_->calls.clear();
    send(WM_MOUSEWHEEL, MAKEWPARAM(0, 120), MAKELPARAM(corner.x + 4, corner.y + 9));
    EXPECT_EQ(fake_->calls, std::vector<std::string>({"wkeFireMouseWheelEvent(view,4,9,120,0x0)"}));
}

TEST_F(WebViewTest, KeysCarryOnlyTheRepeatAndExtendedFlagsAndUnhandledOnesGoToTheBase) {
    SWkeWebkit* web = open();
    ASSERT_NE(web, nullptr);
    struct Case {
        UINT msg;
        const char* function;
    } messages[] = {
        {WM_KEYDOWN, "wkeFireKeyDownEvent"}, {WM_KEYUP, "wkeFireKeyUpEvent"}, {WM_CHAR, "wkeFireKeyPressEvent"}};
    // Pairs of a key message's lParam high word and the flags the engine must see. Only the repeat
    // bit 0x4000 and the extended bit 0x0100 survive, so 0xFFFF becomes 0x4100 and 0xA1FF becomes
    // 0x0100.
    const unsigned highWords[][2] = {{0x0000, 0x0000}, {0x4000, 0x4000}, {0x0100, 0x0100},
                                     {0xFFFF, 0x4100}, {0xA1FF, 0x0100}, {0x8000, 0x0000}};
    for (const Case& m : messages) {
        for (const auto& hw : highWords) {
            for (bool handled : {true, false}) {
                fake_->keyHandled = handled;
                fake_->calls.clear();
                LRESULT result = 77;
                // lParam puts the high word over a repeat count of 1. 'A' arrives as key 65 and
                // the system flag as 0.
                const BOOL taken = web->ProcessSwndMessage(m.msg, 'A', static_cast<LPARAM>(hw[0] << 16 | 1), result);
                EXPECT_EQ(fake_->calls,
                          std::vector<std::string>({std::string(m.function) + "(view,65," + hex(hw[1]) + ",0)"}));
                // The base never takes keys, so a message counts as taken exactly when the engine
                // handled it, and a handled key sets result to 0.
                EXPECT_EQ(taken, handled ? TRUE : FALSE) << m.function << " the base does not take keys";
                if (handled) {
                    EXPECT_EQ(result, 0);
                }
            }
        }
    }
    // Through the host: the focused view gets the key.
    web->SetFocus();
    fake_->keyHandled = true;
    fake_->calls.clear();
    // Sent to the host window, the key reaches the focused view. 0x001C0001 has neither the repeat
    // nor the extended bit, so the flags are 0x0.
    send(WM_KEYDOWN, VK_RETURN, 0x001C0001);
    EXPECT_EQ(fake_->calls, std::vector<std::string>({"wkeFireKeyDownEvent(view,13,0x0,0)"}));
}

TEST_F(WebViewTest, FocusGoesToTheEngineAfterTheBaseAndLeavesItBeforeTheBase) {
    SWkeWebkit* web = open();
    ASSERT_NE(web, nullptr);
    // Focus is cleared first, so SetFocus is a real change and calls wkeSetFocus exactly once.
    // Clearing it again makes the view lose focus and calls wkeKillFocus.
    host_->OnSetSwndFocus(0);
    fake_->calls.clear();
    web->SetFocus();
    EXPECT_EQ(fake_->calls, std::vector<std::string>({"wkeSetFocus(view)"}));
    EXPECT_TRUE(web->IsFocused());
    fake_->calls.clear();
    host_->OnSetSwndFocus(0);
    EXPECT_EQ(fake_->calls, std::vector<std::string>({"wkeKillFocus(view)"}));
}

TEST_F(WebViewTest, TheCursorIsTheOneThePageAsksFor) {
    SWkeWebkit* web = open();
    ASSERT_NE(web, nullptr);
    struct Case {
        int type;
        LPCWSTR cursor;
    } cases[] = {{2, IDC_HAND}, {29, IDC_SIZEALL}, {20, IDC_ARROW}, {3, IDC_IBEAM}, {-4, IDC_ARROW}};
    for (const Case& c : cases) {
        fake_->cursorType = c.type;
        fake_->calls.clear();
        EXPECT_TRUE(web->OnSetCursor({1, 1}));
        EXPECT_EQ(GetCursor(), LoadCursorW(nullptr, c.cursor)) << "type " << c.type;
        EXPECT_EQ(fake_->calls, std::vector<std::string>({"wkeGetCursorInfoType(view)"}));
    }
}

TEST_F(WebViewTest, RepaintedRectanglesOfTheViewAreInvalidatedAtTheControlsClientPosition) {
    SWkeWebkit* web = open();
    ASSERT_NE(web, nullptr);
    // The paint callback was registered with the control as its parameter. Calling it here stands
    // in for the engine reporting a repainted rectangle.
    ASSERT_NE(fake_->paintCallback, nullptr);
    EXPECT_EQ(fake_->paintParam, web);
    const RECT c = clientOf(web);
    const RECT w = windowOf(web);
    // A rectangle in view coordinates is offset by the client origin: 1,2 with size 30x40 becomes
    // c.left+1,c.top+2 to c.left+31,c.top+42. A rectangle larger than the view is clipped to the
    // control's window rectangle.
    struct Case {
        int x, y, cx, cy;
        RECT expected;
    } cases[] = {
        {1, 2, 30, 40, {c.left + 1, c.top + 2, c.left + 31, c.top + 42}},
        {0, 0, 5000, 5000, {c.left, c.top, w.right, w.bottom}},  // clipped to the control
    };
    // Only a shown window keeps an update region.
    ShowWindow(hwnd_, SW_SHOWNOACTIVATE);
    for (const Case& k : cases) {
        // Painting and validating first empties the update region, so the region read after the
        // callback holds only what the callback invalidated.
        UpdateWindow(hwnd_);
        ValidateRect(hwnd_, nullptr);
        fake_->paintCallback(FakeEngine::view(), fake_->paintParam, nullptr, k.x, k.y, k.cx, k.cy);
        RECT dirty;
        ASSERT_TRUE(GetUpdateRect(hwnd_, &dirty, FALSE));
        EXPECT_TRUE(EqualRect(&dirty, &k.expected))
            << dirty.left << "," << dirty.top << "," << dirty.right << "," << dirty.bottom;
    }
    // The address callback reads the address and keeps nothing.
    ASSERT_NE(fake_->urlCallback, nullptr);
    // On 64-bit builds the string handed to the callback lies above 4 GB, so the logged pointer
    // shows whether it reached wkeToStringW whole.
    TopPage text;
    ASSERT_NE(text.p, nullptr);
    if (sizeof(void*) > 4) {
        ASSERT_GT(address(text.p), 0xFFFFFFFFull) << "the 64-bit build's top page lies above 4 GB";
    }
    fake_->calls.clear();
    fake_->urlCallback(FakeEngine::view(), fake_->urlParam, static_cast<wkeString>(text.p));
    // The callback makes exactly one engine call, converting the address text.
    ASSERT_EQ(fake_->calls.size(), 1u);
    EXPECT_EQ(pointerAfter(fake_->calls[0], "wkeToStringW("), address(text.p)) << fake_->calls[0];
}

// A 32-bit image of w by h: the left part (x < split) premultiplied blue at half alpha, the rest
// opaque red.
struct ViewImage {
    HDC dc = nullptr;
    HBITMAP bitmap = nullptr;
    ViewImage(int w, int h, int split) {
        BITMAPINFO bi = {};
        // The negative height makes the DIB top-down, so px[y * w + x] is the pixel at column x of
        // row y from the top.
        bi.bmiHeader = {sizeof(BITMAPINFOHEADER), w, -h, 1, 32, BI_RGB, 0, 0, 0, 0, 0};
        void* bits = nullptr;
        bitmap = CreateDIBSection(nullptr, &bi, DIB_RGB_COLORS, &bits, nullptr, 0);
        dc = CreateCompatibleDC(nullptr);
        SelectObject(dc, bitmap);
        auto* px = static_cast<DWORD*>(bits);
        for (int y = 0; y < h; ++y) {
            for (int x = 0; x < w; ++x) {
                // As a DWORD a pixel reads 0xAARRGGBB: 0x80000080 is alpha 0x80 with blue 0x80,
                // and 0xFFFF0000 is opaque red.
                px[y * w + x] = x < split ? 0x80000080u : 0xFFFF0000u;
            }
        }
    }
    // The DC is deleted before the bitmap that is selected into it.
    ~ViewImage() {
        DeleteDC(dc);
        DeleteObject(bitmap);
    }
};

TEST_F(WebViewTest, PaintingCopiesTheImageWhenOpaqueAndBlendsItByStyleAlpha) {
    SWkeWebkit* web = open();
    ASSERT_NE(web, nullptr);
    const RECT c = clientOf(web);
    // The image has the view's client size and changes colour at column 50, so client x 49 and 50
    // lie on either side of the change.
    ViewImage image(c.right - c.left, c.bottom - c.top, 50);
    // The control paints from whatever DC the engine returns, here the test image.
    fake_->viewDC = image.dc;
    RECT host;
    ::GetClientRect(hwnd_, &host);
    // Painted with a clip box that leaves out the control's first 20 rows.
    const RECT clip = {0, c.top + 20, host.right, host.bottom};
    struct Case {
        const wchar_t* alpha;
        COLORREF left, right;  // at client x 49 and 50
    } cases[] = {{L"255", RGB(0, 0, 128), RGB(255, 0, 0)}, {L"254", RGB(128, 128, 255), RGB(255, 1, 1)}};
    for (const Case& k : cases) {
        web->SetAttribute(L"alpha", k.alpha, TRUE);
        IRenderTarget* rt = nullptr;
        ASSERT_TRUE(UiApp::get().render()->CreateRenderTarget(&rt, host.right, host.bottom));
        rt->Clear(RGBA(255, 255, 255, 255));
        // The clip box starts 20 rows into the control, so pixels above it must stay the cleared
        // white.
        rt->PushClipRect(clip);
        fake_->calls.clear();
        // WM_PAINT carries the render target in wParam, and the control asks the engine for its DC
        // exactly once.
        web->SendSwndMessage(WM_PAINT, reinterpret_cast<WPARAM>(rt));
        rt->PopClip();
        EXPECT_EQ(fake_->calls, std::vector<std::string>({"wkeGetViewDC(view)"}));
        HDC dc = rt->GetDC(0);
        // Blending may round differently, so colours within 2 per channel count as equal.
        auto similar = [](COLORREF a, COLORREF b) {
            return std::abs(GetRValue(a) - GetRValue(b)) <= 2 && std::abs(GetGValue(a) - GetGValue(b)) <= 2 &&
                   std::abs(GetBValue(a) - GetBValue(b)) <= 2;
        };
        const int y = c.top + 30;
        const COLORREF left = GetPixel(dc, c.left + 49, y);
        const COLORREF right = GetPixel(dc, c.left + 50, y);
        EXPECT_TRUE(similar(left, k.left))
            << "alpha " << std::string(k.alpha, k.alpha + wcslen(k.alpha)) << ": " << hex(left);
        EXPECT_TRUE(similar(right, k.right))
            << "alpha " << std::string(k.alpha, k.alpha + wcslen(k.alpha)) << ": " << hex(right);
        EXPECT_EQ(GetPixel(dc, c.left + 60, c.top + 10), RGB(255, 255, 255)) << "outside the clip box";
        EXPECT_EQ(GetPixel(dc, c.left - 1, y), RGB(255, 255, 255)) << "outside the client rectangle";
        rt->ReleaseDC(dc);
        rt->Release();
    }
}

TEST_F(WebViewTest, TheInputMethodWindowsArePlacedAtTheCaret) {
    SWkeWebkit* web = open();
    ASSERT_NE(web, nullptr);
    // The caret is read as x 5, y 6, width 2, height 14, so the expected area runs from
    // c.left+5,c.top+6 to c.left+7,c.top+20.
    fake_->caret = {5, 6, 2, 14};
    web->SetFocus();
    fake_->calls.clear();
    send(WM_IME_STARTCOMPOSITION, 0, 0);
    EXPECT_EQ(fake_->calls, std::vector<std::string>({"wkeGetCaret(view)"}));
    const RECT c = clientOf(web);
    const RECT area = {c.left + 5, c.top + 6, c.left + 7, c.top + 20};
    HIMC imc = ImmGetContext(hwnd_);
    ASSERT_NE(imc, nullptr);
    COMPOSITIONFORM composition = {};
    ASSERT_TRUE(ImmGetCompositionWindow(imc, &composition));
    // The composition window is placed by point at the caret's bottom-left. The candidate window
    // uses CFS_EXCLUDE with the caret area, so it keeps clear of the caret.
    EXPECT_EQ(composition.dwStyle, static_cast<DWORD>(CFS_POINT));
    EXPECT_EQ(composition.ptCurrentPos.x, area.left);
    EXPECT_EQ(composition.ptCurrentPos.y, area.bottom);
    EXPECT_TRUE(EqualRect(&composition.rcArea, &area));
    CANDIDATEFORM candidate = {};
    ASSERT_TRUE(ImmGetCandidateWindow(imc, 0, &candidate));
    EXPECT_EQ(candidate.dwStyle, static_cast<DWORD>(CFS_EXCLUDE));
    EXPECT_EQ(candidate.ptCurrentPos.x, area.left);
    EXPECT_EQ(candidate.ptCurrentPos.y, area.bottom);
    EXPECT_TRUE(EqualRect(&candidate.rcArea, &area));
    ImmReleaseContext(hwnd_, imc);
}

TEST_F(WebViewTest, DestroyingTheWindowDetachesAndDestroysTheView) {
    SWkeWebkit* web = open();
    ASSERT_NE(web, nullptr);
    fake_->calls.clear();
    DestroyWindow(hwnd_);
    // Destroying the window first detaches the view with a null host handle, then destroys the
    // view.
    EXPECT_EQ(fake_->calls, std::vector<std::string>({"wkeSetHandle(view,0x0)", "wkeDestroyWebView(view)"}));
    delete host_;
    host_ = nullptr;
    // Deleting the host afterwards must not reach the engine again.
    EXPECT_EQ(fake_->calls.size(), 2u) << "no engine call after the view went";
}

TEST_F(WebViewTest, TheEngineHolderLoadsTheEngineAndShutsItDown) {
    // Clearing the table makes the holder's construction the step that fills it.
    g_wkeApi = WkeApi();
    {
        CWkeEngineHolder holder;
#define WEBVIEWTEST_LOADED(name) EXPECT_NE(g_wkeApi.name, nullptr) << #name;
        WKE_FOR_EACH_ENTRY_POINT(WEBVIEWTEST_LOADED)
#undef WEBVIEWTEST_LOADED
        EXPECT_TRUE(loadWebEngine()) << "a second load keeps the table";
        wkeWebView view = g_wkeApi.wkeCreateWebView();
        EXPECT_NE(view, nullptr) << "node.dll was started";
        g_wkeApi.wkeDestroyWebView(view);
        // Its shutdown is the recording one, to see that the holder calls it.
        installFakeEngine();
    }
    EXPECT_EQ(fakeEngine().calls, std::vector<std::string>({"wkeShutdown()"}));
}

}  // namespace
