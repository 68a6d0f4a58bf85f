// Fixtures of the sample server's tests: a fresh sample database in a private temporary folder,
// the server installed as the transport of Servintf, stores made as the package's resources make
// them, and a few readers of the database itself.
#pragma once

#include <gtest/gtest.h>
#include <stdlib.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <optional>
#include <sstream>
#include <utility>
#include <vector>

#include "rilpack/NDataStore.h"
#include "rilpack/Servintf.h"
#include "rtl/SysUtils.h"
#include "sample_server/SampleServer.h"
#include "sorpack/StdCachedDM.h"

namespace sampletest {

using rtl::Integer;
using rtl::String;

// The text of the section "== Title ==" of the host's output up to the next section; empty when
// there is none.
inline String Section(const String& Out, const String& Title) {
    const String head = "== " + Title + " ==\n";
    const std::size_t from = Out.find(head);
    if (from == String::npos) return String();
    const std::size_t begin = from + head.size();
    const std::size_t end = Out.find("\n== ", begin);
    return Out.substr(begin, end == String::npos ? String::npos : end - begin);
}

// The rows of the tables of a section of the host's output (mub2host/Console.h), each as its cells:
// the columns are read from the rule of dashes under the captions; a line whose first cell is empty
// goes on the row above it (its pieces joined to the cells with a blank, or with nothing after a
// "," or ";", as the table wrapped them). Lines after a table that are no part of it come as rows
// of their own, which the callers pass over.
inline std::vector<std::vector<String>> TableRows(const String& Section) {
    std::vector<std::u32string> lines;
    std::size_t from = 0;
    while (from <= Section.size()) {
        std::size_t end = Section.find('\n', from);
        if (end == String::npos) end = Section.size();
        lines.push_back(rtl::ToCodePoints(Section.substr(from, end - from)));
        from = end + 1;
    }
    const auto trim = [](std::u32string Text) {
        while (!Text.empty() && Text.back() == U' ') Text.pop_back();
        std::size_t first = 0;
        while (first < Text.size() && Text[first] == U' ') ++first;
        return rtl::FromCodePoints(Text.substr(first));
    };
    const auto isRule = [](const std::u32string& Line) {
        return Line.size() > 2 && Line.compare(0, 3, U"  -") == 0 &&
               Line.find_first_not_of(U" -") == std::u32string::npos;
    };
    std::vector<std::vector<String>> rows;
    std::vector<std::size_t> starts;
    bool continuable = false;
    for (const std::u32string& line : lines) {
        if (isRule(line)) {
            starts.clear();
            for (std::size_t i = 0; i < line.size(); ++i)
                if (line[i] == U'-' && (i == 0 || line[i - 1] == U' ')) starts.push_back(i);
            continuable = false;
            continue;
        }
        if (starts.empty() || line.empty()) continue;
        std::vector<String> cells;
        for (std::size_t c = 0; c < starts.size(); ++c) {
            const std::size_t begin = std::min(starts[c], line.size());
            const std::size_t end =
                c + 1 < starts.size() ? std::min(starts[c + 1], line.size()) : line.size();
            cells.push_back(trim(line.substr(begin, end - begin)));
        }
        if (cells[0].empty() && continuable) {
            for (std::size_t c = 0; c < cells.size(); ++c) {
                if (cells[c].empty()) continue;
                String& cell = rows.back()[c];
                const bool tight = !cell.empty() && (cell.back() == ',' || cell.back() == ';');
                cell += (cell.empty() || tight ? "" : " ") + cells[c];
            }
            continue;
        }
        rows.push_back(std::move(cells));
        continuable = true;
    }
    return rows;
}

// The rows of TableRows(Section) whose first cells are Cells. A blank after a "," or ";" takes no
// part in the comparison, as a wrapped cell does not show whether it had one where it was wrapped.
inline std::vector<std::vector<String>> RowsStartingWith(const String& Section,
                                                         const std::vector<String>& Cells) {
    const auto normal = [](const String& Text) {
        return rtl::StringReplace(rtl::StringReplace(Text, ", ", ",", {rtl::rfReplaceAll}), "; ", ";",
                                  {rtl::rfReplaceAll});
    };
    std::vector<std::vector<String>> found;
    for (std::vector<String>& row : TableRows(Section))
        if (row.size() >= Cells.size() &&
            std::equal(Cells.begin(), Cells.end(), row.begin(),
                       [&](const String& a, const String& b) { return normal(a) == normal(b); }))
            found.push_back(std::move(row));
    return found;
}

// A folder of its own below the test's temporary folder, removed with everything in it.
class TempFolder {
public:
    TempFolder() {
        String pattern = (std::filesystem::path(testing::TempDir()) / "sample-server-XXXXXX").string();
        if (!::mkdtemp(pattern.data())) throw std::runtime_error("mkdtemp failed");
        FPath = pattern;
    }
    ~TempFolder() {
        std::error_code ec;
        std::filesystem::remove_all(FPath, ec);
    }
    TempFolder(const TempFolder&) = delete;
    TempFolder& operator=(const TempFolder&) = delete;

    const String& Path() const { return FPath; }
    String File(const String& Name) const { return (std::filesystem::path(FPath) / Name).string(); }

private:
    String FPath;
};

// An environment variable of the process, put back as it was when the object goes.
struct TSavedVariable {
    explicit TSavedVariable(const char* AName) : Name(AName) {
        if (const char* v = std::getenv(Name)) Value = v;
    }
    ~TSavedVariable() {
        if (Value)
            ::setenv(Name, Value->c_str(), 1);
        else
            ::unsetenv(Name);
    }
    TSavedVariable(const TSavedVariable&) = delete;
    TSavedVariable& operator=(const TSavedVariable&) = delete;
    const char* Name;
    std::optional<String> Value;
};

struct TDef {
    String Name;
    ril::TNDataType DataType = ril::ndtString;
};

// A cached store of the provider (ID and VERSION always fetched, header RECORD_COUNT, all rows at
// once) with the fields and parameters given.
inline std::unique_ptr<ril::TNDataStore> MakeStore(const String& Provider, const std::vector<TDef>& Fields,
                                                   const std::vector<TDef>& Params = {}) {
    auto store = std::make_unique<ril::TNDataStore>();
    store->SetName("st_" + rtl::StringReplace(Provider, ".", "_", {rtl::rfReplaceAll}));
    sor::SetupCachedStore(*store, Provider);
    for (const TDef& f : Fields) store->AddFieldDef(f.Name, f.DataType);
    for (const TDef& p : Params) store->Params().Add(p.Name, p.DataType);
    return store;
}

// The fields of a code catalogue (KFSR, KVR, KADM ...).
inline std::vector<TDef> CodeFields() {
    return {{"BUDGET_ID", ril::ndtLargeInt}, {"CODE"}, {"DESCRIPTION"}, {"PARENT_CODE"}, {"CAPTION"}};
}

// A server over a new sample database, installed behind Servintf for the fixture's lifetime.
class SampleServerTest : public testing::Test {
protected:
    void SetUp() override {
        Server = sample::TSampleServer::Open(DatabasePath(), false);
        Previous = ril::Servintf->SetTransport(Server);
    }
    void TearDown() override {
        ril::Servintf->SetTransport(Previous);
        Server.reset();
    }

    String DatabasePath() const { return Folder.File("sample.db"); }

    // Closes the server and opens the database file again.
    void Reopen(bool Reset = false) {
        ril::Servintf->SetTransport(nullptr);
        Server.reset();
        Server = sample::TSampleServer::Open(DatabasePath(), Reset);
        ril::Servintf->SetTransport(Server);
    }

    // The first column of the first row of a query on the server's database (an integer).
    rtl::Int64 QueryInt(const String& Sql,
                        const std::vector<std::pair<Integer, rtl::Int64>>& Ints = {}) const {
        sample::TSqlStatement s(Server->Database(), Sql);
        for (const auto& [index, value] : Ints) s.BindInt64(index, value);
        EXPECT_TRUE(s.Step()) << Sql;
        return s.ColumnInt64(0);
    }
    String QueryText(const String& Sql) const {
        sample::TSqlStatement s(Server->Database(), Sql);
        return s.Step() ? s.ColumnText(0) : String();
    }

    // The root attribute of the answer to the request; "<absent>" when it has none.
    static String AnswerAttr(const String& Request, const String& Attribute) {
        const xml::TXMLDocument answer = ril::Servintf->ExecXMLDocument(Request);
        String value;
        return answer.DocumentElement().TryGetAttribute(Attribute, value) ? value : String("<absent>");
    }
    // The server's answer to the request, through Servintf: the ENError code of an error answer,
    // 0 when the request was answered.
    static Integer ErrorCodeOf(const String& Request, String* Message = nullptr) {
        try {
            ril::Servintf->ExecXML(Request);
            return 0;
        } catch (const ril::ENError& e) {
            if (Message) *Message = e.Message();
            return e.Code();
        }
    }

    TempFolder Folder;
    std::shared_ptr<sample::TSampleServer> Server;
    std::shared_ptr<ril::IServerTransport> Previous;
};

}  // namespace sampletest
