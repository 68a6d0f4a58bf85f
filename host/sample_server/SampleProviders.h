// The data providers of the sample server and the store fetch that reads them.
//
// A provider is a table or view of the sample database and the parameters it takes. A fetch
// (<DATASTORE action="fetch" provider=".." from=".." packet="..">, rilpack/Servintf.h) answers
// the rows of the provider's relation that its parameters select, in the provider's order, with
// the fields the request lists (every field of the relation, in its column order, when the
// request lists none):
//  - a filter parameter with a value adds its condition (by default: the column of the same name
//    equals the value); without a value (empty or not sent) it selects nothing away;
//  - a list parameter (the list parameters of the line stores: KFSR_CODE_LIST, and a key
//    parameter that holds the keys of several tree nodes, "7,7,7") takes a comma list of values,
//    each checked against the parameter's type, and selects the rows whose column (the parameter's
//    name less "_LIST" or "_ENTRY_LIST", or the column it names) holds one of them; a list that
//    begins with "-" or "!" (an excluding filter) selects the rows whose column holds none of them;
//    items are trimmed and empty ones dropped, and a list without items selects nothing away;
//  - a flag parameter is taken and changes nothing in the sample data (its rows are all shown
//    whatever the flag says);
//  - a parameter the sample server has no rule for is taken only without a value;
//  - every value is checked against the type the request gives it (integers, amounts, dates,
//    base64) and bound to the statement as a value, never written into its text; a type outside
//    the store's types (0..7, rilpack/NDataStore.h) is refused;
//  - a parameter the provider does not take, a field its relation does not have, an unknown
//    provider, content that is no PARAM or FIELD element, or an attribute an element does not
//    have is answered with a server error.
// Names follow the wire's case rule (rilpack/Servintf.h): element and attribute names, the action
// and the provider compare exactly; names of parameters and fields ignore ASCII case, and the
// answer names a field as the request does.
// RECORD_COUNT is the number of rows the parameters select; "from" rows are skipped and at most
// "packet" rows given (-1: all); both are 64-bit integers, and text that is none (or out of that
// range) is a server error. A field the request marks required is one whose column every answer
// row carries: a row without a value there carries it empty (which the store reads as Null); it is
// never a reason to refuse the fetch.
#pragma once

#include <map>
#include <vector>

#include "sample_server/SampleDatabase.h"
#include "xml/XMLDoc.h"

namespace sample {

enum TParamRule {
    prFilter,       // selects rows by its condition when it has a value
    prFlag,         // taken, changes nothing in the sample data
    prUnsupported,  // taken only without a value
    prList,         // selects rows whose column holds one of its values (see above)
};

struct TProviderParam {
    String Name;
    TParamRule Rule = prFilter;
    // prFilter: the SQL condition, naming the value as :NAME; empty: "NAME" = :NAME. prList: the
    // column; empty: the name less "_LIST" or "_ENTRY_LIST".
    String Condition;
};

struct TProviderDef {
    String Name;    // the provider name the stores send, compared exactly
    String Source;  // the table or view
    std::vector<TProviderParam> Params;
    String OrderBy = "\"ID\"";
};

// The condition that every fetch of the provider puts on its rows, naming the session's user as
// :_SESSION_USER_ID (the user the server knows, TSampleFetcher::SetSessionUserID); empty for a
// provider whose rows are the same for every user. SYSPARAMS gives the parameters of every user and
// those of the session's user.
String SessionCondition(const TProviderDef& Provider);

// The parameter of the provider of that name (ASCII case ignored); nullptr when it has none.
const TProviderParam* FindProviderParam(const TProviderDef& Provider, const String& Name);

// The conditions that parameter values put on a provider's rows, with the values bound to them.
class TParamConditions {
public:
    explicit TParamConditions(const TProviderDef& Provider) : FProvider(Provider) {}

    // Takes the value of one of the provider's parameters given with the type Type (TNDataType):
    // an empty value and a flag add nothing; a value of an unsupported parameter is refused
    // (ESampleServerError); a value that is no value of its type is refused when it is bound.
    void Add(const TProviderParam& Def, Integer Type, const String& Value);
    // " WHERE (...) AND (...)", or empty without conditions.
    String Where() const;
    // Binds every value; ESampleServerError for a value of the wrong type.
    void Bind(TSqlStatement& Statement) const;

private:
    struct TValue {
        String Placeholder;  // without ":"
        Integer Type;
        String Value;
    };
    const TProviderDef& FProvider;
    std::vector<String> FConditions;
    std::vector<TValue> FValues;
};

// Every provider of the sample server.
const std::vector<TProviderDef>& SampleProviders();
// The provider of that name; nullptr when there is none.
const TProviderDef* FindSampleProvider(const String& Name);

// Serves store fetches from one database. Keeps the column lists of the relations it has read.
class TSampleFetcher {
public:
    explicit TSampleFetcher(TSampleDatabase& Database) : FDatabase(Database) {}

    // The answer text (<ROWS RECORD_COUNT=".."><ROW .../>...</ROWS>) of a fetch request; raises
    // ESampleServerError for anything it cannot answer.
    String Fetch(const xml::TXMLElement& Request);

    // The user of the session, whom a provider's SessionCondition names; 0 (none) until set.
    Int64 SessionUserID() const { return FSessionUserID; }
    void SetSessionUserID(Int64 Value) { FSessionUserID = Value; }

private:
    struct TRelationColumns {
        std::vector<String> Names;             // in the relation's order
        std::map<String, String> ByUpperName;  // upper-cased name -> name
    };
    // The columns of the provider's relation.
    const TRelationColumns& ColumnsOf(const TProviderDef& Provider);

    TSampleDatabase& FDatabase;
    std::map<String, TRelationColumns> FColumns;
    Int64 FSessionUserID = 0;
};

}  // namespace sample
