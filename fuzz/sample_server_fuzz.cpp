// The host's sample server over any request text: it answers every request with one XML document
// (an ERROR answer for what it refuses), never raises, and its error messages show the request's
// text escaped and cut, one line of readable length.
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

#include "FuzzSupport.h"
#include "sample_server/SampleServer.h"
#include "xml/XMLDoc.h"

namespace {

std::shared_ptr<sample::TSampleServer> gServer;

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    // A sample database of the run's own, built once.
    std::string folder = (std::filesystem::temp_directory_path() / "mub-fuzz-sample-XXXXXX").string();
    if (!::mkdtemp(folder.data())) std::abort();
    gServer = sample::TSampleServer::Open(folder + "/sample.db", true);
    static const std::string remove = folder;
    std::atexit([] {
        gServer.reset();
        std::filesystem::remove_all(remove);
    });
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* Data, std::size_t Size) {
    const std::string request = fuzz::Text(Data, Size);
    const std::string answer = gServer->Send(request);
    xml::TXMLDocument doc;
    FUZZ_CHECK(doc.LoadXML(answer), "the answer is no XML: " + doc.ParseError().Reason + "\n" + answer);
    const xml::TXMLElement root = doc.DocumentElement();
    if (root.TagName() != "ERROR") return 0;
    FUZZ_CHECK(root.HasAttribute("code"), answer);
    const std::string message = root.GetAttribute("message");
    FUZZ_CHECK(!message.empty() && message.size() <= 4096, answer);
    for (const char c : message)
        FUZZ_CHECK(static_cast<unsigned char>(c) >= ' ' && c != '\x7F', "a control character in " + answer);
    return 0;
}
