/*
 * Looks a word up in the current dictionary set and hands the listing to the caller.
 * eg_browse_dict checks its arguments, lets the engine build the whole text, then copies it into
 * the caller's buffer, cutting it when room is short. Both functions turn any exception into
 * -9998.
 */
#include "api/EngineInterface.h"
#include "api/JEEngine.h"

#include "dict/JDDictSet.h"
#include "dictsvc/DictionaryBrowser.h"
#include "dictsvc/LearnedTranslationBrowse.h"
#include "text/SJISText.h"

#include <cstring>
#include <string>

int JEEngine::BrowseDictionary(const std::string& key, std::string& out, int format)
{
    if (key.empty())
        return -1001;
    try {
        auto* set = dynamic_cast<JDDictSet*>(m_stages.dictionaries.get());
        if (!set)
            return -4016;
        // The choices the word selection learned are listed on top, read as the analysis reads them.
        static LearnedTranslationBrowse learned;
        // Only the address is passed on, so the object is static: built at the first use and
        // shared by later calls.
        SetBrowseLearning(&learned);
        return FormatBrowseText(*set, key, out, format < 0 ? m_browseFormat : format);
    } catch (...) {
        out.clear();
        return -9998;
    }
}

int eg_browse_dict(const char* word, int* size, char* output)
{
    try {
        if (!g_engine)
            return -1004;
        if (!word || !size || !output || *size < 1)
            return -1001;
        std::string text;
        const int result = g_engine->BrowseDictionary(word, text, -1);
        if (result != 0)
            return result;
        const auto room = static_cast<std::size_t>(*size);
        if (text.size() + 1 <= room) {
            std::memcpy(output, text.c_str(), text.size() + 1);
            *size = static_cast<int>(text.size()) + 1;
            return 0;
        }
        // Cut before the first character that does not fit whole, never between its two bytes.
        std::size_t cut = 0;
        // One byte stays reserved for the NUL. With room 4 and two two-byte characters, the first
        // gives cut 2, the second would reach 4, past the limit 3.
        while (cut < room - 1) {
            std::size_t bytes = 0;
            SJISCharCodeAt(text, cut, bytes);
            if (cut + bytes > room - 1)
                break;
            cut += bytes;
        }
        // A cut text also answers 0, and *size keeps the caller's value.
        std::memcpy(output, text.data(), cut);
        output[cut] = '\0';
        return 0;
    } catch (...) {
        return -9998;
    }
}
