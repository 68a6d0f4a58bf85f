// The sample server's recipients of an estimate (EXPBUDGETTREE get_children).
#include <gtest/gtest.h>

#include "SampleTestKit.h"
#include "xml/XMLDoc.h"

namespace {

using rtl::String;
using sampletest::SampleServerTest;

// The attributes are put in as raw text without escaping, so the caller writes the quotes and must
// pass well-formed XML.
String Request(const String& Attributes) {
    return "<EXPBUDGETTREE action=\"get_children\" " + Attributes + "/>";
}

TEST_F(SampleServerTest, RecipientsOfAnEstimateAreTheOrganisationsOfTheEstimatesBelowIt) {
    const struct {
        const char* Estimate;
        const char* Answer;
    } cases[] = {
        // The financial body's estimate of budget 1: three main administrators.
        {"1",
         R"(<EXPBUDGETTREE><RECIPIENT_ID VALUE="1"/><RECIPIENT_ID VALUE="2"/><RECIPIENT_ID VALUE="3"/></EXPBUDGETTREE>)"},
        {"3", R"(<EXPBUDGETTREE><RECIPIENT_ID VALUE="3"/></EXPBUDGETTREE>)"},
        {"4", "<EXPBUDGETTREE/>"},
        {"999", "<EXPBUDGETTREE/>"},
    };
    // Estimate 4 and the unknown 999 get the same empty element, so a caller cannot tell them
    // apart and gets no error. The answer is compared as text, which makes the order of the
    // recipients part of the check.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Estimate);
        EXPECT_EQ(ril::Servintf->ExecXML(
                      Request(String("GET_CATEGORY=\"RECIPIENT_ID\" ESTIMATE_ID=\"") + c.Estimate + "\"")),
                  c.Answer);
    }
}

// A missing, empty or non-decimal estimate gives one code, a missing or different category the
// other, even with a good estimate. Both "$3" and "3 OR 1=1" contain a valid number and are
// refused, so the whole text has to be decimal.
TEST_F(SampleServerTest, RecipientsNeedADecimalEstimateAndTheRecipientCategory) {
    const struct {
        const char* Attributes;
        rtl::Integer Code;
    } cases[] = {
        {"GET_CATEGORY=\"RECIPIENT_ID\"", sample::seBadParameter},
        {"GET_CATEGORY=\"RECIPIENT_ID\" ESTIMATE_ID=\"\"", sample::seBadParameter},
        {"GET_CATEGORY=\"RECIPIENT_ID\" ESTIMATE_ID=\"$3\"", sample::seBadParameter},
        {"GET_CATEGORY=\"RECIPIENT_ID\" ESTIMATE_ID=\"3 OR 1=1\"", sample::seBadParameter},
        {"GET_CATEGORY=\"KFSR_CODE\" ESTIMATE_ID=\"3\"", sample::seMalformedRequest},
        {"ESTIMATE_ID=\"3\"", sample::seMalformedRequest},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Attributes);
        EXPECT_EQ(ErrorCodeOf(Request(c.Attributes)), c.Code);
    }
}

}  // namespace
