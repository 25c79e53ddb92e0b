// The crash library stand-in crashkeep.dll: its interface objects, observers run on a thread of
// its own for a simulated crash, and real faults of a child process reaching the observers.
#include <windows.h>

#include <crashkeep/CrashKeep.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "CrashText.h"
#include "support/ChildMode.h"
#include "support/ChildProcess.h"

namespace {

using childprocess::recordValues;

// What was resolved from crashkeep.dll. Each function pointer stays null when the module or that
// export is missing, and the first test asserts all three before any test calls through them.
struct Library {
    HMODULE module;
    GetExportInterfaceFunction getInterface;
    SimulateCrashFunction simulate;
};

// Loaded once and never freed: observers registered by a test stay registered.
const Library& library() {
    // A function-local static, so the DLL is loaded and its exports looked up once, on the first
    // call from any test.
    static const Library loaded = [] {
        Library l{LoadLibraryW(L"crashkeep.dll"), nullptr, nullptr};
        if (l.module != nullptr) {
            l.getInterface = reinterpret_cast<GetExportInterfaceFunction>(
                reinterpret_cast<void*>(GetProcAddress(l.module, kGetExportInterfaceName)));
            l.simulate = reinterpret_cast<SimulateCrashFunction>(
                reinterpret_cast<void*>(GetProcAddress(l.module, kSimulateCrashName)));
        }
        return l;
    }();
    return loaded;
}

// Goes through the export interface each time, and the first test expects it to hand back the same
// manager on every call. Callers need the library loaded and its interface export resolved.
CBLLDumpCatchMgr* manager() {
    return library().getInterface()->getDumpCatchMgr();
}

// One observer call as recorded: which recorder it was, the thread it ran on, and the two
// arguments it received.
struct Call {
    char tag;
    DWORD threadId;
    void* exceptionInfo;
    std::string text;
};

// Appends one Call to a shared vector on each notification. With two instances sharing a vector,
// the entries show the order the library called them in.
class CCallRecorder : public CDumpCatchObserverBase {
  public:
    CCallRecorder(char tag, std::vector<Call>& calls) : m_tag(tag), m_calls(calls) {}
    int onDumpCatch(void* exceptionInfo, const char* crashText) noexcept override {
        // Slow on purpose: the caller must wait for the observers, not race them.
        Sleep(100);
        m_calls.push_back({m_tag, GetCurrentThreadId(), exceptionInfo, crashText});
        // The test expects simulate() to return the number of observers, not this value, so the
        // library's result does not come from what observers return.
        return 7;
    }

  private:
    char m_tag;
    std::vector<Call>& m_calls;
};

TEST(CrashCatcher, ExportsOneInterfaceObjectWithOneManager) {
    ASSERT_NE(library().module, nullptr);
    ASSERT_NE(library().getInterface, nullptr);
    ASSERT_NE(library().simulate, nullptr);
    CBLLDumpCatchMgrExport* first = library().getInterface();
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(library().getInterface(), first);
    EXPECT_NE(first->getDumpCatchMgr(), nullptr);
    EXPECT_EQ(first->getDumpCatchMgr(), first->getDumpCatchMgr());
}

TEST(CrashCatcher, SimulatedCrashCallsEveryObserverInOrderOnAThreadOfItsOwnAndWaits) {
    // Static, because observers stay registered in a library that is never freed. Later simulated
    // crashes can still reach them after this test ends.
    static std::vector<Call> calls;
    static CCallRecorder first('a', calls);
    static CCallRecorder second('b', calls);
    // Adding nullptr gives the number of observers already registered. The next two asserts expect
    // it to have added none, since each real add raises the count by exactly one.
    const int before = manager()->addObserver(nullptr);
    EXPECT_EQ(manager()->addObserver(&first), before + 1);
    EXPECT_EQ(manager()->addObserver(&second), before + 2);

    EXPECT_EQ(library().simulate("\xB1\xC0\xC0\xA3 a&b"), before + 2);  // "崩溃" in code page 936
    ASSERT_EQ(calls.size(), 2u);
    EXPECT_EQ(calls[0].tag, 'a');
    EXPECT_EQ(calls[1].tag, 'b');
    for (const Call& call : calls) {
        // The observers ran on a thread other than the test's, and both ran on the same one.
        EXPECT_NE(call.threadId, GetCurrentThreadId());
        EXPECT_EQ(call.threadId, calls[0].threadId);
        // A simulated crash has no exception record, so observers get a null pointer.
        EXPECT_EQ(call.exceptionInfo, nullptr);
        EXPECT_EQ(call.text, "\xB1\xC0\xC0\xA3 a&b");
    }

    // A second round calls the same two observers again. A null text reaches them as an empty
    // string.
    calls.clear();
    EXPECT_EQ(library().simulate(nullptr), before + 2);
    ASSERT_EQ(calls.size(), 2u);
    EXPECT_EQ(calls[1].text, "");
}

// The address a crash text writes after `marker`, read back in full, and its number of digits.
struct WrittenAddress {
    // value is what strtoull read in base 16. digits is how many characters it used, so zero
    // padding is counted.
    unsigned long long value;
    size_t digits;
};

// If the marker is absent, or no hex digit follows it, the result is {0, 0}. For example, "at
// 0x00000010 in" with marker " at 0x" gives value 16 and 8 digits.
WrittenAddress addressAfter(const std::string& text, const std::string& marker) {
    const size_t at = text.find(marker);
    if (at == std::string::npos) {
        return {0, 0};
    }
    const char* digits = text.c_str() + at + marker.size();
    char* end = nullptr;
    const unsigned long long value = std::strtoull(digits, &end, 16);
    // strtoull sets end to the start of the digits when it reads none, so the count is 0 in that
    // case.
    return {value, static_cast<size_t>(end - digits)};
}

TEST(CrashText, NamesTheFaultItsPlaceTheTouchedAddressAndTheThread) {
    EXCEPTION_RECORD record = {};
    record.ExceptionCode = EXCEPTION_ACCESS_VIOLATION;
    // Code of this program: above 4 GB in a 64-bit process.
    record.ExceptionAddress = reinterpret_cast<void*>(&manager);
    record.NumberParameters = 2;
    record.ExceptionInformation[0] = 1;
    record.ExceptionInformation[1] = ~ULONG_PTR{0} - 0xF;  // the top of the address space
    // The wide text is converted to UTF-8 so that the same searches apply to it as to crashText().
    const std::string text = childprocess::toUtf8(crashTextWide(record, 77));
    EXPECT_EQ(text.rfind("Unhandled exception 0xC0000005 (access violation) at 0x", 0), 0u) << text;
    const WrittenAddress at = addressAfter(text, " at 0x");
    EXPECT_EQ(at.value, reinterpret_cast<UINT_PTR>(record.ExceptionAddress)) << text;
    // At least 8 digits: short addresses are zero-padded, and long ones are written out in full
    // rather than cut short.
    EXPECT_GE(at.digits, 8u) << text;
    EXPECT_NE(text.find(" in " + childprocess::toUtf8(childprocess::selfPath()) + "+0x"), std::string::npos) << text;
    EXPECT_EQ(addressAfter(text, ", writing 0x").value, record.ExceptionInformation[1]) << text;

    // A small address is padded to 8 digits, and the thread id passed in ends the text.
    record.ExceptionInformation[1] = 0x10;
    EXPECT_NE(crashText(record, 77).find(", writing 0x00000010, thread 77"), std::string::npos);

    // No parameters: the text has no access clause. An address outside every module is written as
    // "unknown module".
    record.ExceptionCode = EXCEPTION_INT_DIVIDE_BY_ZERO;
    record.ExceptionAddress = reinterpret_cast<void*>(0x10);
    record.NumberParameters = 0;
    EXPECT_EQ(crashText(record, 5),
              "Unhandled exception 0xC0000094 (integer division by zero) at 0x00000010 in unknown module, thread 5");
}

// Child modes: a process that faults with or without observers, or whose observer faults.

std::wstring g_record;

class CFaultRecorder : public CDumpCatchObserverBase {
  public:
    // faultInside makes this observer dereference null after recording, so the library's handling
    // of a fault inside an observer can be tested.
    CFaultRecorder(const char* tag, bool faultInside) : m_tag(tag), m_faultInside(faultInside) {}
    int onDumpCatch(void* exceptionInfo, const char* crashText) noexcept override {
        // Appended as the call happens, so the record survives even if the process ends right
        // after.
        childprocess::appendRecord(g_record, "called", m_tag);
        childprocess::appendRecord(g_record, "thread", std::to_string(GetCurrentThreadId()));
        childprocess::appendRecord(g_record, "text", crashText);
        const auto* info = static_cast<const EXCEPTION_POINTERS*>(exceptionInfo);
        childprocess::appendRecord(g_record, "code",
                                   info ? std::to_string(info->ExceptionRecord->ExceptionCode) : "none");
        // The address is recorded only with exception info, so the test can pair each text with an
        // address.
        if (info) {
            childprocess::appendRecord(
                g_record, "address",
                std::to_string(reinterpret_cast<UINT_PTR>(info->ExceptionRecord->ExceptionAddress)));
        }
        if (m_faultInside) {
            *static_cast<volatile int*>(nullptr) = 2;
        }
        return 0;
    }

  private:
    const char* m_tag;
    bool m_faultInside;
};

// Arguments: record path, then "observers", "none" or "faulting-observer".
int faultChild(const std::vector<std::wstring>& arguments) {
    if (arguments.size() != 2) {
        return 90;
    }
    g_record = arguments[0];
    // Static, so the observers outlive this function and still exist when the fault below reaches
    // them.
    static CFaultRecorder first("first", arguments[1] == L"faulting-observer");
    static CFaultRecorder second("second", false);
    CBLLDumpCatchMgr* mgr = manager();
    // In "none" mode no observer is added, and the fault is expected to leave no "called" lines.
    if (arguments[1] != L"none") {
        mgr->addObserver(&first);
        mgr->addObserver(&second);
    }
    // The main thread's id, to compare with the observers' thread and with the thread the crash
    // text names.
    childprocess::appendRecord(g_record, "main", std::to_string(GetCurrentThreadId()));
    *static_cast<volatile int*>(nullptr) = 1;
    return 91;
}
// Pairs the mode name used in the --child=fault argument below with faultChild.
const ChildMode faultMode(L"fault", faultChild);

TEST(CrashCatcher, RealFaultReachesTheObserversOnAnotherThreadAndEndsTheProcess) {
    const std::wstring scratch = childprocess::makeScratchFolder(L"crashkeep-fault");
    struct Case {
        const wchar_t* mode;
        std::vector<std::string> called;
    };
    const Case cases[] = {
        {L"observers", {"first", "second"}},
        {L"none", {}},
        // The observer's own fault ends the process at once: no second round, no hang.
        {L"faulting-observer", {"first"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(childprocess::toUtf8(c.mode));
        const std::wstring record = scratch + c.mode + L".txt";
        // The record path is quoted because it may contain spaces. The mode word becomes
        // faultChild's second argument.
        const childprocess::Result result = childprocess::run(
            childprocess::selfPath(), L"--child=fault \"" + record + L"\" " + c.mode, childprocess::selfFolder());
        ASSERT_TRUE(result.finished);
        // The child ends with the fault's own code as its exit code, whatever the observers did.
        EXPECT_EQ(result.exitCode, static_cast<DWORD>(EXCEPTION_ACCESS_VIOLATION));

        const auto lines = childprocess::readRecord(record);
        const std::vector<std::string> main = recordValues(lines, "main");
        ASSERT_EQ(main.size(), 1u);
        EXPECT_EQ(recordValues(lines, "called"), c.called);
        for (const std::string& thread : recordValues(lines, "thread")) {
            EXPECT_NE(thread, main[0]);
        }
        for (const std::string& code : recordValues(lines, "code")) {
            EXPECT_EQ(code, std::to_string(EXCEPTION_ACCESS_VIOLATION));
        }
        const std::vector<std::string> texts = recordValues(lines, "text");
        const std::vector<std::string> addresses = recordValues(lines, "address");
        // Equal counts mean every observer that wrote a text also received exception info.
        ASSERT_EQ(addresses.size(), texts.size());
        for (size_t i = 0; i < texts.size(); ++i) {
            const std::string& text = texts[i];
            EXPECT_EQ(text.rfind("Unhandled exception 0xC0000005 (access violation) at 0x", 0), 0u) << text;
            // The faulting instruction is this program's code: above 4 GB in a 64-bit process.
            EXPECT_EQ(addressAfter(text, " at 0x").value, std::stoull(addresses[i])) << text;
            EXPECT_NE(text.find(" in " + childprocess::toUtf8(childprocess::selfPath()) + "+0x"), std::string::npos)
                << text;
            // The null write touches address 0. The text names the faulting main thread, not the
            // observer's thread.
            EXPECT_NE(text.find(", writing 0x00000000, thread " + main[0]), std::string::npos) << text;
        }
    }
    childprocess::removeFolder(scratch);
}

}  // namespace
