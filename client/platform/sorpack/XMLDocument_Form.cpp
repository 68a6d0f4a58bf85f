/*
 * Builds a window around one read-only memo and fills it with indented XML before showing it.
 */
#include "sorpack/XMLDocument_Form.h"

#include "vcl/Builder.h"
#include "xml/XMLDoc.h"

namespace sor {

void TXMLDocumentForm::ReadResource() {
    vcl::TBuilder b(*this);
    SetCaption("XML");
    SetClientWidth(600);
    SetClientHeight(400);
    b.Create<vcl::TMemo>(this, this, "Memo", &Memo, [](vcl::TMemo& m) {
        m.SetAlign(vcl::alClient);
        m.SetReadOnly(true);
        m.SetScrollBars(vcl::ssBoth);
        m.SetWordWrap(false);
    });
}

void TXMLDocumentForm::SetXML(const String& XML) {
    FXML = XML;
    xml::TXMLDocument document;
    // Only the memo gets the indented text; XML() still answers the text as given.
    Memo->Lines().SetText(document.LoadXML(XML) ? document.FormattedXML() : XML);
}

void ShowXMLDocument(const String& XML) {
    // Without an owner, the form is freed by this guard, even after an exception.
    vcl::TFreeOnExit<TXMLDocumentForm> form(vcl::Create<TXMLDocumentForm>(nullptr));
    form->SetXML(XML);
    form->ShowModal();
}

}  // namespace sor
