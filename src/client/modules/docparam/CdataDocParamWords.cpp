/*
 * Loads, saves and sends the user's chosen renderings for a word table. A list runs parallel to
 * its table: item i is the choice for entry i, and the key made from the table's prefix and i + 1
 * ties it to the store. The default loader sets the length of a list and the file loader keeps to
 * it, so the defaults must be loaded first.
 */
#include <algorithm>

#include "lumeport/CengineAccessBase.h"
#include "lumeport/CengineAccessParam.h"
#include "modules/docparam/CdataDocParam.h"
#include "notifex/CmsgFormat.h"

namespace {

// Keys count from 01: index 1 in a table with the prefix "ETC" gives "ETC02".
std::string keyOf(const DdataDocParamWordTable& table, size_t index)
{
    return CmsgFormatWith("%s%02d", table.prefix, index + 1);
}

}  // namespace

std::string CdataDocParam::escapeBrackets(const std::string& text)
{
    std::string out;
    for (char c : text) {
        if (c == '<')
            out += "&lt;";
        else if (c == '>')
            out += "&gt;";
        else
            out += c;
    }
    return out;
}

void CdataDocParam::loadWordListDefault(const DdataDocParamWordTable& table, std::vector<std::string>& list)
{
    list.clear();
    for (size_t i = 0; i < table.entries.size(); ++i)
        list.push_back(defaults().GetString(modeDefaultSection(), keyOf(table, i), table.entries[i].candidates[0]));
}

void CdataDocParam::loadWordList(const DdataDocParamWordTable& table, std::vector<std::string>& list, const char* file)
{
    kelmora::RegIniAccessor& store = modeStore(file);
    // The old list supplies both the fallback for each key and the number of entries to read, so
    // it is copied before the clear.
    const std::vector<std::string> current = list;
    list.clear();
    for (size_t i = 0; i < current.size() && i < table.entries.size(); ++i) {
        std::string value = store.GetString(modeSection(), keyOf(table, i), current[i]);
        // Older versions stored the ETC02 choices in longer words.
        if (keyOf(table, i) == "ETC02" && m_nKind == 0) {
            // The value is changed only in the list; the store gets the shorter wording at the
            // next save.
            if (value == "半角文字を全角文字に変換する")
                value = "半角文字を全角に変換する";
            else if (value == "全角文字を半角文字に変換する")
                value = "全角文字を半角に変換する";
        }
        list.push_back(value);
    }
}

void CdataDocParam::saveWordList(const DdataDocParamWordTable& table, const std::vector<std::string>& list,
                                 const char* file)
{
    kelmora::RegIniAccessor& store = modeStore(file);
    for (size_t i = 0; i < list.size() && i < table.entries.size(); ++i)
        store.SetString(modeSection(), keyOf(table, i), list[i]);
}

// Entries that follow each other with the same headword go out as one request, their usages and
// values joined by tabs in the same order. A negative index sends one request with empty fields
// instead, and a count below 1 succeeds without sending anything.
int CdataDocParam::sendWordList(CengineAccessBase* engine, int index, const DdataDocParamWordTable& table,
                                const std::vector<std::string>& list, int count)
{
    if (!engine)
        return 0;
    CengineAccessParam param;
    if (index < 0) {
        param.SetAttributeModeTranSpec("", "", "", "");
        return engine->Request(EengineRequest::kSetTranSpec, &param) ? 1 : 0;
    }
    if (count < 1)
        return 1;
    const size_t n = std::min({static_cast<size_t>(count), table.entries.size(), list.size()});
    for (size_t i = 0; i < n;) {
        const DdataDocParamWordEntry& first = table.entries[i];
        std::string usages = first.usage;
        std::string values = list[i];
        size_t j = i + 1;
        // With headwords A, A, B and n = 3, the first pass stops at j = 2 and sends both A entries
        // together, and the next pass sends B alone. Equal headwords must be neighbours in the
        // table to be joined.
        for (; j < n && std::string(table.entries[j].headword) == first.headword; ++j) {
            usages += std::string("\t") + table.entries[j].usage;
            values += "\t" + list[j];
        }
        param.SetAttributeModeTranSpec(first.headword, first.partOfSpeech, usages, values);
        // Stops at the first refused request; groups sent before it are not taken back.
        if (!engine->Request(EengineRequest::kSetTranSpec, &param))
            return 0;
        param.Clear();
        i = j;
    }
    return 1;
}
