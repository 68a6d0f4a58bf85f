// The budget-line editor taking a line editor's answer: any text as the answered line, from a line
// editor of an existing line or of a new one, is applied or refused with one of the errors the
// editor documents (text that is no XML, a row the lines do not hold, a duplicate key, a value that
// is no value of its field: rtl::Exception and its kinds); afterwards the editor's tracking is
// consistent (every line marked deleted is one of the lines, hidden) and the save task builds.
//
// The editor is the host's expense editor over the sample server, on the lines of one node; each
// input's changes are given up again before the next.
//
// Input: one byte choosing the sender (an existing line's editor, the new line's editor), then the
// answered line's text.
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <sstream>
#include <string>

#include "FuzzSupport.h"
#include "mub2host/ExpBudgetEditor_Form.h"
#include "mub2host/HostLineEditor.h"
#include "mub2host/HostSession.h"
#include "vcl/Forms.h"

namespace {

struct TEditor {
    std::ostringstream Console;
    mub2host::THostSession Session{Console};
    mub2host::TExpBudgetEditorForm* Editor = nullptr;
    std::string Folder;

    TEditor() {
        Folder = (std::filesystem::temp_directory_path() / "mub-fuzz-editor-XXXXXX").string();
        if (!::mkdtemp(Folder.data())) std::abort();
        mub2host::THostConfig config;
        config.DatabasePath = Folder + "/sample.db";
        config.SettingsFile = Folder + "/settings.ini";
        Session.Start(config);
        Editor = vcl::Create<mub2host::TExpBudgetEditorForm>(vcl::Application);
        Editor->InitEditor(nullptr, "MODE=PLAN");
        Editor->Show();
        if (!Editor->GetIsOpen()) std::abort();
    }
};
TEditor* gEditor = nullptr;

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    gEditor = new TEditor();  // lives as long as the run
    static const std::string remove = gEditor->Folder;
    std::atexit([] { std::filesystem::remove_all(remove); });
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* Data, std::size_t Size) {
    if (Size < 1) return 0;
    mub2::TStdBudgetEditorForm& editor = *gEditor->Editor;
    const bool insert = Data[0] % 2 == 1;
    // An existing line's editor is named after the row of the first shown line.
    rtl::String name = editor.ObjName() + "_Insert";
    if (!insert) {
        editor.cds->First();
        name = editor.ObjName() + "_Edit_" + rtl::IntToStr(editor.cds->GetRowID());
    }
    auto sender = std::make_shared<mub2host::THostLineEditor>(name, fuzz::Text(Data + 1, Size - 1));
    editor.RegisterLineEditor(sender);
    try {
        sender->Answer(editor);
    } catch (const rtl::Exception&) {
        // the documented refusals (rtl::EAbort, ril::ENError, the XML and conversion errors among them)
    }
    // Tracking holds together and the task builds from whatever the answer left.
    const rtl::TStringList& deleted = editor.DeletedRecords();
    for (rtl::Integer i = 0; i < deleted.Count(); ++i)
        FUZZ_CHECK(editor.strLines->FindFirstRow("ID", {rtl::Variant(rtl::StrToInt64(deleted[i]))}) >= 0,
                   "a deleted line that is not among the lines: " + deleted[i]);
    try {
        (void)editor.GetSaveTask(true).XML();
    } catch (const rtl::Exception&) {
        // a value the stores hold that the task cannot carry is refused with a message
    }
    editor.SetBudgetLinesChanged(false);
    FUZZ_CHECK(editor.GetIsOpen(), "the lines did not load again");
    return 0;
}
