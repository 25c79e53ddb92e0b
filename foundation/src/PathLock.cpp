/*
 * Gives each file path its own lock shared across processes: a named mutex whose name is derived
 * from the path, taken with a bounded wait in the constructor and released in the destructor. A
 * watch creates an event named after that mutex, and a waiter that has to block signals it as it
 * begins waiting.
 */
#include "foundation/PathLock.h"

#include <windows.h>

#include "foundation/CodePage.h"
#include "foundation/FileHelpers.h"
#include "foundation/Md5Digest.h"

namespace {

// A mutex name may not hold "\" and is limited in length, so the name carries a digest of the
// path instead of the path itself.
std::wstring mutexName(const std::string& ansiPath) {
    std::wstring path;
    acpToWide(ansiPath, path);
    std::wstring full;
    // If the full path cannot be found, the path as given is used, so two spellings of one file
    // may then get different names.
    if (getFullPath(path.c_str(), full)) {
        path = full;
    }
    if (!path.empty()) {
        // Upper-casing here makes paths that differ only in letter case give the same digest.
        CharUpperBuffW(path.data(), static_cast<DWORD>(path.size()));
    }
    CMd5Digest digest;
    digest.compute(path.data(), static_cast<uint32_t>(path.size() * sizeof(wchar_t)));
    const std::string hex = digest.toHexString();
    return L"BravikPdfEditor.file." + std::wstring(hex.begin(), hex.end());
}

// The event of a PathLockQueueWatch on the same path.
std::wstring queueWatchName(const std::wstring& lockName) {
    return lockName + L".queued";
}

}  // namespace

PathLock::PathLock(const std::string& ansiPath, DWORD timeoutMs) {
    const std::wstring name = mutexName(ansiPath);
    mutex_.reset(CreateMutexW(nullptr, FALSE, name.c_str()));
    if (!mutex_.valid()) {
        return;
    }
    // An immediate try first: only a caller that would really block looks for the watch event, and
    // a timeout of 0 stops after this try.
    DWORD wait = WaitForSingleObject(mutex_.get(), 0);
    if (wait == WAIT_TIMEOUT && timeoutMs != 0) {
        const UniqueHandle watch(OpenEventW(EVENT_MODIFY_STATE, FALSE, queueWatchName(name).c_str()));
        // SignalObjectAndWait sets the event and starts the wait in one step, so a test that sees
        // the event knows this waiter is already queued.
        wait = watch.valid() ? SignalObjectAndWait(watch.get(), mutex_.get(), timeoutMs, FALSE)
                             : WaitForSingleObject(mutex_.get(), timeoutMs);
    }
    acquired_ = wait == WAIT_OBJECT_0 || wait == WAIT_ABANDONED;
}

PathLock::~PathLock() {
    if (acquired_) {
        ReleaseMutex(mutex_.get());
    }
}

PathLockQueueWatch::PathLockQueueWatch(const std::string& ansiPath)
    : queued_(CreateEventW(nullptr, FALSE, FALSE, queueWatchName(mutexName(ansiPath)).c_str())) {}

bool PathLockQueueWatch::nextQueued(DWORD waitMs) const {
    return queued_.valid() && WaitForSingleObject(queued_.get(), waitMs) == WAIT_OBJECT_0;
}
