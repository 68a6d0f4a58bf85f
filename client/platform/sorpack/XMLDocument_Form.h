// TXMLDocumentForm: the base package's window that shows an XML document (the technical
// information of a row or a document) as indented text, read-only, modally.
#pragma once

#include "vcl/Forms.h"
#include "vcl/StdCtrls.h"

namespace sor {

using rtl::String;

class TXMLDocumentForm : public vcl::TForm {
public:
    explicit TXMLDocumentForm(vcl::TComponent* AOwner) : vcl::TForm(AOwner) {}

    // Published components.
    vcl::TMemo* Memo = nullptr;

    // The document shown: the text of one element, indented; text that is no XML as it stands.
    void SetXML(const String& XML);
    const String& XML() const { return FXML; }

protected:
    void ReadResource() override;

private:
    String FXML;
};

// Shows the XML text in a TXMLDocumentForm, modally, and frees the form.
void ShowXMLDocument(const String& XML);

}  // namespace sor
