// The budget-line editor's category adapter reading a server's get_children answer: any text gives
// the children of the level or one of the errors the adapter documents (the server's error answer,
// an answer that is no XML, a child without VALUE: ril::ENError); the children it gives are the
// answer's elements of the category, each once, sorted by caption, a code category's keys without
// dots.
//
// Input: one byte choosing the category (a code category or another), then the answer's text.
#include <string>

#include "FuzzSupport.h"
#include "Mub2SorPack/budget_editor/GroupAdapter.h"
#include "rilpack/NError.h"
#include "rtl/SysUtils.h"
#include "testkit/PackageFixture.h"
#include "vcl/Forms.h"
#include "xml/XMLDoc.h"

namespace {

const char* const cCategories[] = {"KFSR_CODE", "ESTIMATE_ID"};

// The package over the test doubles and a tree whose top level the adapter asks the server for.
struct TTree {
    testkit::PackageScope Package;
    vcl::TForm* Form = vcl::Create<vcl::TForm>(vcl::Application);
    qv::TQvCategoryTree* Tree = vcl::Create<qv::TQvCategoryTree>(Form);
    std::shared_ptr<mub2::TGroupAdapter> Adapter = std::make_shared<mub2::TGroupAdapter>("TREE");

    TTree() {
        for (const char* category : cCategories) Tree->AddCategory(category, category, 0, 0);
    }
};
TTree* gTree = nullptr;

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    gTree = new TTree();  // lives as long as the run
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* Data, std::size_t Size) {
    fuzz::TInput input(Data, Size);
    const std::size_t level = input.Choice(2);
    const std::string answer = input.Rest();
    const std::string category = cCategories[level];
    // The categories in an order that puts the chosen one at the top.
    gTree->Tree->Categories().Clear();
    gTree->Tree->AddCategory(category, category, 0, 0);

    testkit::ScriptedServer& server = gTree->Package.Server();
    server.ClearRules();
    server.ClearRequests();
    server.On("TREE", "get_children", answer);
    qv::TQvNodeChildren children;
    try {
        children = gTree->Adapter->GetNodeChildren(gTree->Tree, 0, nullptr);
    } catch (const ril::ENError&) {
        return 0;  // the server's error, or an answer the adapter cannot read
    }
    xml::TXMLDocument doc;
    FUZZ_CHECK(doc.LoadXML(answer), "an answer that is no XML gave children: " + answer);
    FUZZ_CHECK(children.size() == doc.DocumentElement().GetElementsByTagName(category).size(),
               "not one child per element of the category: " + answer);
    for (std::size_t i = 0; i < children.size(); ++i) {
        if (i > 0)
            FUZZ_CHECK(rtl::AnsiCompareText(children[i - 1].Caption, children[i].Caption) <= 0,
                       "children out of caption order: " + answer);
        if (level == 0) FUZZ_CHECK(rtl::Pos(".", children[i].Key) == 0, "a code key with a dot: " + answer);
        FUZZ_CHECK(children[i].ParentKey != "0", "a parent key 0 kept: " + answer);
    }
    return 0;
}
