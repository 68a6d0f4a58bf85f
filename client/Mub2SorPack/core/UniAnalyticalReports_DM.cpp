/*
 * Polls for command files and passes their text to the report processor. A timer tick runs Scan
 * once per command kind; Scan checks the file, obtains the processor and only then lets GetCommand
 * read and delete the file, so a command is not used up while there is no one to execute it. The
 * file is checked by its path first and again through the opened descriptor.
 * FMissingProcessorReported carries over between ticks to keep the error message from repeating.
 */
#include "Mub2SorPack/core/UniAnalyticalReports_DM.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

#include "Mub2SorPack/core/MubUtils.h"
#include "Mub2SorPack/resources/ResStrings.h"
#include "rilpack/UserFolders.h"
#include "rtl/CodePages.h"
#include "rtl/Sleep.h"
#include "rtl/SysUtils.h"
#include "sorpack/SysDM.h"

namespace mub2 {

TUniAnalyticalReportsDM* UniAnalyticalReportsDM = nullptr;

namespace {

const char* const cProcessor = "UNIANALYTICALREPPROCESSOR";
// Attempts at reading a command file within one tick, and the wait between two of them.
constexpr int cReadAttempts = 101;
// 101 attempts have 100 waits between them, since the first one does not sleep: a file that stays
// unreadable holds the caller for about 10 seconds.
constexpr Integer cReadRetryWait = 100;

// Missing means that lstat reported ENOENT for the folder or the file; other errors, wrong kinds
// and foreign owners give Refused. The callers act on Present alone.
enum class TFileState { Missing, Refused, Present };

// True when the process's user owns the entry and it is of the kind.
bool Owned(const struct stat& St) {
    return St.st_uid == ::geteuid();
}

// Whether the command file may be read: its folder a folder of the user's (no link), the file a
// regular file of the user's (no link).
TFileState CommandFileState(const String& FileName) {
    const std::size_t slash = FileName.rfind('/');
    struct stat st {};
    if (slash != String::npos) {
        // lstat describes a link itself rather than its target, so a link to a proper folder still
        // fails the directory test below.
        if (::lstat(FileName.substr(0, slash).c_str(), &st) != 0)
            return errno == ENOENT ? TFileState::Missing : TFileState::Refused;
        if (!S_ISDIR(st.st_mode) || !Owned(st)) return TFileState::Refused;
    }
    if (::lstat(FileName.c_str(), &st) != 0)
        return errno == ENOENT ? TFileState::Missing : TFileState::Refused;
    return S_ISREG(st.st_mode) && Owned(st) ? TFileState::Present : TFileState::Refused;
}

// Closes the descriptor when it goes.
class TFileDescriptor {
public:
    explicit TFileDescriptor(int Descriptor) : FDescriptor(Descriptor) {}
    ~TFileDescriptor() {
        if (FDescriptor >= 0) ::close(FDescriptor);
    }
    // A copy would close the same descriptor number twice, and by then the number may belong to
    // another file.
    TFileDescriptor(const TFileDescriptor&) = delete;
    TFileDescriptor& operator=(const TFileDescriptor&) = delete;
    int Get() const { return FDescriptor; }

private:
    int FDescriptor;
};

}  // namespace

TUniAnalyticalReportsDM::TUniAnalyticalReportsDM(vcl::TComponent* AOwner) : vcl::TDataModule(AOwner) {}

TUniAnalyticalReportsDM::~TUniAnalyticalReportsDM() {
    if (UniAnalyticalReportsDM == this) UniAnalyticalReportsDM = nullptr;
}

void TUniAnalyticalReportsDM::ReadResource() {
    TUniAnalyticalReportsDM_Resource(*this);
}

void TUniAnalyticalReportsDM::Init(const hostapi::IClientObjectPtr& Obj) {
    FObj = Obj;
}

hostapi::IClientObjectPtr TUniAnalyticalReportsDM::GetProcessor() {
    const hostapi::IClientObjectPtr obj = GetObj();
    if (!obj) return nullptr;
    if (hostapi::IClientObjectPtr child = obj->FindChild(cProcessor)) return child;
    if (const hostapi::ILocalKernelPtr kernel = obj->GetLocalKernel())
        return kernel->CreateObject(cProcessor, obj, cProcessor, String());
    if (const auto kernel = hostapi::Supports<hostapi::ILocalKernel>(obj))
        return kernel->CreateObject(cProcessor, obj, cProcessor, String());
    return nullptr;
}

String TUniAnalyticalReportsDM::CommandFileName(const String& Kind) {
    if (!sor::SysDM) throw rtl::EAssertionFailed("The report module needs the system module (SysDM)");
    return ril::PrivateTempFolder() + sUniAnalyticalReportsCommandFile + Kind + "." +
           rtl::IntToStr(sor::SysDM->CurBudgetID());
}

bool TUniAnalyticalReportsDM::ReadCommandFile(int Descriptor, std::string& Bytes) {
    char buffer[4096];
    for (;;) {
        const ssize_t count = ::read(Descriptor, buffer, sizeof buffer);
        if (count == 0) return true;
        if (count < 0) {
            // A signal interrupted the call before it delivered data, so nothing is lost by
            // reading again.
            if (errno == EINTR) continue;
            return false;
        }
        Bytes.append(buffer, static_cast<std::size_t>(count));
    }
}

String TUniAnalyticalReportsDM::GetCommand(const String& FileName) {
    if (CommandFileState(FileName) != TFileState::Present) return String();
    for (int attempt = 1; attempt <= cReadAttempts; ++attempt) {
        if (attempt > 1) rtl::Sleep(cReadRetryWait);
        // O_NOFOLLOW makes a link fail with ELOOP, and O_NONBLOCK keeps the open from hanging on a
        // pipe of that name. The descriptor is closed at the end of each pass, also on continue.
        const TFileDescriptor file(::open(FileName.c_str(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC | O_NONBLOCK));
        if (file.Get() < 0) {
            // Gone, or a link put in its place: nothing to read.
            if (errno == ENOENT || errno == ELOOP) return String();
            continue;
        }
        // Examines the file actually opened; the name may have passed to another file since the
        // check by path.
        struct stat st {};
        if (::fstat(file.Get(), &st) != 0) continue;
        if (!S_ISREG(st.st_mode) || !Owned(st)) return String();
        // Fresh for each attempt, as a failed read may leave part of the text behind.
        std::string bytes;
        if (!ReadCommandFile(file.Get(), bytes)) continue;
        ::unlink(FileName.c_str());
        return rtl::Trim(rtl::DecodeText(bytes));
    }
    return String();
}

void TUniAnalyticalReportsDM::Scan(const String& Kind) {
    const String fileName = CommandFileName(Kind);
    if (CommandFileState(fileName) != TFileState::Present) return;
    const hostapi::IClientObjectPtr processor = GetProcessor();
    if (!processor) {
        if (!FMissingProcessorReported) {
            // Set before the dialog, so the message is not repeated even if showing it throws.
            FMissingProcessorReported = true;
            ErrorDlg("Не найден обработчик аналитических отчётов " + String(cProcessor) + ": команда " +
                     Kind + " оставлена в файле " + fileName);
        }
        return;
    }
    // A processor lost again later is reported anew.
    FMissingProcessorReported = false;
    const String command = GetCommand(fileName);
    if (command.empty()) return;
    rtl::Variant data(command);
    processor->ExecCommand(Kind, command, String(), data);
}

void TUniAnalyticalReportsDM::tmrFileScanTimer(rtl::TObject* /*Sender*/) {
    // A tick can last long, through read retries or an open dialog; a second one must not start on
    // the same files meanwhile.
    tmrFileScan->SetEnabled(false);
    try {
        if (GetObj()) {
            Scan("RefreshReport");
            Scan("SaveTemplate");
        }
    } catch (...) {
        // An error in RefreshReport skips SaveTemplate for this tick; the timer must run again for
        // either to get another chance.
        tmrFileScan->SetEnabled(true);
        throw;
    }
    tmrFileScan->SetEnabled(true);
}

}  // namespace mub2
