// What the report modules read from outside: the server's answer to REPSYSCONFIG get_param_value
// (GetRepParamsValue) and the text of a command file of the unified analytical reports (GetCommand).
// Any answer gives the first PARAM_VALUE's VALUE below the root, or an empty text, or ril::ENError
// (an error answer, text that is no XML). Any file gives valid UTF-8 without surrounding blanks or
// line breaks, and the file is gone afterwards.
//
// Input: the first byte chooses (even: the answer, odd: the file); the rest is the answer's text or
// the file's bytes.
#include <stdlib.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include "FuzzSupport.h"
#include "Mub2SorPack/core/Report_DM.h"
#include "Mub2SorPack/core/UniAnalyticalReports_DM.h"
#include "rilpack/NError.h"
#include "rilpack/Servintf.h"
#include "testkit/ScriptedServer.h"
#include "vcl/Component.h"

namespace {

void CheckAnswer(const std::string& Answer) {
    auto server = std::make_shared<testkit::ScriptedServer>();
    server->On("REPSYSCONFIG", "get_param_value", Answer);
    const auto previous = ril::Servintf->SetTransport(server);
    std::string value;
    bool failed = false;
    try {
        value = mub2::GetRepParamsValue("REPCONF_COMMON", "P");
    } catch (const ril::ENError&) {
        failed = true;
    }
    ril::Servintf->SetTransport(previous);
    if (failed) return;
    const xml::TXMLElement param =
        ril::TServintf::ParseResult(Answer).DocumentElement().FirstElementByTagName("PARAM_VALUE");
    FUZZ_CHECK(value == (param.IsNull() ? std::string() : param.GetAttribute("VALUE")), value);
}

void CheckFile(const std::string& Bytes) {
    // A private folder of the run's own, removed when the run ends.
    static const struct TFolder {
        TFolder() {
            char pattern[] = "/tmp/mub2-fuzz-reports-XXXXXX";
            if (const char* made = ::mkdtemp(pattern)) Path = made;
        }
        ~TFolder() {
            std::error_code ignored;
            if (!Path.empty()) std::filesystem::remove_all(Path, ignored);
        }
        std::string Path;
    } run;
    const std::string& folder = run.Path;
    if (folder.empty()) return;
    const std::string file = folder + "/command";
    std::ofstream(file, std::ios::binary) << Bytes;
    vcl::TFreeOnExit<mub2::TUniAnalyticalReportsDM> module(
        vcl::Create<mub2::TUniAnalyticalReportsDM>(nullptr));
    const std::string text = module->GetCommand(file);
    FUZZ_CHECK(fuzz::IsValidUtf8(text), text);
    FUZZ_CHECK(text.empty() || (static_cast<unsigned char>(text.front()) > ' ' &&
                                static_cast<unsigned char>(text.back()) > ' '),
               text);
    FUZZ_CHECK(!std::filesystem::exists(file), file);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* Data, std::size_t Size) {
    if (Size == 0) return 0;
    const std::string rest = fuzz::Text(Data + 1, Size - 1);
    if (Data[0] % 2 == 0)
        CheckAnswer(rest);
    else
        CheckFile(rest);
    return 0;
}
