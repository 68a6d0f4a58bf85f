// String lists: TStrings, the list of texts with attached objects, and TStringList, its stored,
// sortable form. They are also the runtime's one codec for comma text, delimited text, name=value
// lists and line text.
//
// Delimited text (CommaText is the same with "," and '"' whatever Delimiter and QuoteChar are; it
// keeps the list's StrictDelimiter):
//  - writing: the items joined by Delimiter; an item that holds a character up to and including the
//    space, QuoteChar or Delimiter is written inside QuoteChar with inner QuoteChars doubled (with
//    StrictDelimiter, blanks do not cause quoting); a list of one empty item is written as two
//    QuoteChars, so that it reads back as one item;
//  - reading: items are split at Delimiter and, unless StrictDelimiter, at characters up to and
//    including the space outside quotes (blanks around items are dropped); an item that begins
//    with QuoteChar runs to the closing QuoteChar, doubled QuoteChars inside standing for one; text
//    after the closing quote starts the next item. A Delimiter that is the very last character of
//    the text adds an empty item ("a," is two items, "a, " one).
//
// Name=value entries: the name is the text before the first NameValueSeparator, the value the text
// after it; an entry without separator has neither. Setting a value to the empty text removes the
// entry; setting the value of a name that is absent appends "name=value".
//
// Line text: each line followed by sLineBreak; reading splits at "\r\n", "\n" and "\r", and a
// break at the very end adds no empty line.
//
// Sorted lists (TStringList) put an added item after the items equal to it; Find answers the first
// of them. A sorted list refuses Insert, SetStrings and Exchange; setting a name's value moves the
// entry to its new place.
//
// Comparison (TStringList): case-sensitive lists compare with AnsiCompareStr, case-insensitive ones
// (the default) with AnsiCompareText, both locale-aware for Russian; two texts are the same item
// exactly when the comparison answers 0, that is when they are equal (case-sensitive) or equal
// after case folding (case-insensitive, "ёлка" and "ЁЛКА").
#pragma once

#include <functional>

#include "rtl/Exceptions.h"
#include "rtl/SysUtils.h"
#include "rtl/Types.h"

namespace rtl {

// Misuse of a string list: an index out of bounds, a duplicate where none is allowed, a change of
// order in a sorted list.
class EStringListError : public Exception {
public:
    using Exception::Exception;
};

class TStrings : public TObject {
public:
    TStrings() = default;
    ~TStrings() override = default;

    // Items.
    virtual Integer Count() const = 0;
    const String& Strings(Integer Index) const { return Get(Index); }
    const String& operator[](Integer Index) const { return Get(Index); }
    void SetStrings(Integer Index, const String& S) { Put(Index, S); }
    TObject* Objects(Integer Index) const { return GetObject(Index); }
    void SetObjects(Integer Index, TObject* AObject) { PutObject(Index, AObject); }

    virtual Integer Add(const String& S);
    virtual Integer AddObject(const String& S, TObject* AObject);
    void Insert(Integer Index, const String& S) { InsertObject(Index, S, nullptr); }
    virtual void InsertObject(Integer Index, const String& S, TObject* AObject) = 0;
    virtual void Delete(Integer Index) = 0;
    virtual void Clear() = 0;
    virtual void Exchange(Integer Index1, Integer Index2);
    void Move(Integer CurIndex, Integer NewIndex);
    void AddStrings(const TStrings& Strings);
    void AddStrings(const TStringDynArray& Strings);
    // Replaces the items by copies of Source's texts and object pointers (the objects stay with
    // their owner), and takes Source's delimiter, quote character, name=value separator and strict
    // delimiting.
    virtual void Assign(const TStrings& Source);
    TStringDynArray ToStringArray() const;

    // Searching; -1 when absent.
    virtual Integer IndexOf(const String& S) const;
    Integer IndexOfName(const String& Name) const;
    Integer IndexOfObject(const TObject* AObject) const;

    // Name=value entries.
    String Names(Integer Index) const;
    String ValueFromIndex(Integer Index) const;
    void SetValueFromIndex(Integer Index, const String& Value);
    String Values(const String& Name) const;
    void SetValues(const String& Name, const String& Value);
    char NameValueSeparator() const { return FNameValueSeparator; }
    void SetNameValueSeparator(char C) { FNameValueSeparator = C; }

    // Delimited text.
    char Delimiter() const { return FDelimiter; }
    void SetDelimiter(char C) { FDelimiter = C; }
    char QuoteChar() const { return FQuoteChar; }
    void SetQuoteChar(char C) { FQuoteChar = C; }
    bool StrictDelimiter() const { return FStrictDelimiter; }
    void SetStrictDelimiter(bool Value) { FStrictDelimiter = Value; }
    String DelimitedText() const;
    void SetDelimitedText(const String& Value);
    String CommaText() const;
    void SetCommaText(const String& Value);

    // Line text.
    String Text() const;
    void SetText(const String& Value);

    // Changes between BeginUpdate and the matching EndUpdate are reported once, at the end.
    void BeginUpdate();
    void EndUpdate();
    Integer UpdateCount() const { return FUpdateCount; }

    // Compares two items by the list's rule; negative, zero or positive. SameStrings answers
    // whether the comparison gives zero.
    virtual Integer CompareStrings(const String& S1, const String& S2) const;
    virtual bool SameStrings(const String& S1, const String& S2) const;

protected:
    virtual const String& Get(Integer Index) const = 0;
    virtual TObject* GetObject(Integer Index) const = 0;
    virtual void Put(Integer Index, const String& S);
    virtual void PutObject(Integer Index, TObject* AObject) = 0;
    // Gives the entry at Index the text S, keeping its object; a sorted list moves it into place.
    virtual void PutEntry(Integer Index, const String& S) { Put(Index, S); }
    virtual void SetUpdateState(bool Updating);
    // Raises EStringListError for an index outside 0..Count()-1.
    void CheckIndex(Integer Index) const;
    [[noreturn]] static void ListError(const String& Message);

private:
    String DelimitedTextWith(char Delim, char Quote) const;
    void SetDelimitedTextWith(const String& Value, char Delim, char Quote);

    char FNameValueSeparator = '=';
    char FDelimiter = ',';
    char FQuoteChar = '"';
    bool FStrictDelimiter = false;
    Integer FUpdateCount = 0;
};

enum TDuplicates { dupIgnore, dupAccept, dupError };

class TStringList;
using TStringListSortCompare = std::function<Integer(TStringList& List, Integer Index1, Integer Index2)>;

class TStringList : public TStrings {
public:
    TStringList() = default;
    explicit TStringList(bool OwnsObjects) : FOwnsObjects(OwnsObjects) {}
    ~TStringList() override;

    Integer Count() const override { return static_cast<Integer>(FItems.size()); }
    Integer Add(const String& S) override { return AddObject(S, nullptr); }
    // In a sorted list the item goes to its place, after equal items; an item equal to one already
    // there is dropped (dupIgnore, the index of the present one is answered, and the object stays
    // with the caller), added (dupAccept) or refused with EStringListError (dupError).
    Integer AddObject(const String& S, TObject* AObject) override;
    // Not allowed in a sorted list.
    void InsertObject(Integer Index, const String& S, TObject* AObject) override;
    void Delete(Integer Index) override;
    void Clear() override;
    void Exchange(Integer Index1, Integer Index2) override;
    Integer IndexOf(const String& S) const override;
    Integer CompareStrings(const String& S1, const String& S2) const override;
    bool SameStrings(const String& S1, const String& S2) const override;

    // Binary search of a sorted list: true when S is there, Index the first equal item; otherwise
    // Index is where S would go.
    bool Find(const String& S, Integer& Index) const;
    // Sorts by CompareStrings (stable: equal items keep their order).
    void Sort();
    // Sorts by Compare, which is given the list and the positions of two items as they stand
    // before sorting; stable. A sorted list is left as it is.
    void CustomSort(const TStringListSortCompare& Compare);

    // Room for items reserved ahead, so that adding up to Capacity() items moves none; a capacity
    // below Count() raises EStringListError.
    Integer Capacity() const { return static_cast<Integer>(FItems.capacity()); }
    void SetCapacity(Integer Value);

    bool Sorted() const { return FSorted; }
    void SetSorted(bool Value);
    bool CaseSensitive() const { return FCaseSensitive; }
    void SetCaseSensitive(bool Value);
    TDuplicates Duplicates() const { return FDuplicates; }
    void SetDuplicates(TDuplicates Value) { FDuplicates = Value; }
    // An owning list frees the objects of the items it deletes, of the objects it replaces and of
    // all items when cleared or destroyed.
    bool OwnsObjects() const { return FOwnsObjects; }
    void SetOwnsObjects(bool Value) { FOwnsObjects = Value; }

    // Called after each change (once at the end of an update block).
    std::function<void(TObject* Sender)> OnChange;

protected:
    const String& Get(Integer Index) const override;
    TObject* GetObject(Integer Index) const override;
    // Not allowed in a sorted list.
    void Put(Integer Index, const String& S) override;
    void PutObject(Integer Index, TObject* AObject) override;
    void PutEntry(Integer Index, const String& S) override;
    void SetUpdateState(bool Updating) override;
    void Changed();

private:
    struct TStringItem {
        String FString;
        TObject* FObject = nullptr;
    };
    void InsertItem(Integer Index, TStringItem Item);
    Integer InsertSorted(TStringItem Item);
    void SortBy(const std::function<bool(Integer, Integer)>& Less);

    std::vector<TStringItem> FItems;
    bool FSorted = false;
    bool FCaseSensitive = false;
    TDuplicates FDuplicates = dupIgnore;
    bool FOwnsObjects = false;
};

}  // namespace rtl
