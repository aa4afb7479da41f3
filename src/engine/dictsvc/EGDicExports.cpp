#include "dict/JLDFile.h"
#include "dictsrc/JDLexer.h"
#include "dictsvc/EGDicHandle.h"

#include <cstdio>
#include <cstring>
#include <exception>
#include <new>
#include <string>
#include <utility>

// The exported functions. No exception leaves them: memory running out answers -1000, anything
// else -9998.

int EGDicCompileImpl(int kind, const char* target, int append, const char* source, int options,
                     EGDicCallback callback, void* user);
int EGDicDecompileImpl(const char* dictionary, const char* output, int format, EGDicCallback callback, void* user);
int EGDicAddImpl(EGDicHandle* handle, const char* text, int options, EGDicReport* report, unsigned int* key);
int EGDicGetHeadwordImpl(const char* text, int options, char* buffer, int size);

namespace {

// One value for the whole process, not one per handle.
EGDicPrivCharConverter g_converter = nullptr;

// The body is a lambda returning int, so a return inside it leaves only the body and becomes the
// call's result. bad_alloc has to be caught before the catch-all to keep its own code.
template <class Body>
int Guarded(Body body)
{
    try {
        return body();
    } catch (const std::bad_alloc&) {
        return -1000;
    } catch (...) {
        return -9998;
    }
}

// The title cut to 63 bytes on a character boundary.
std::string Description(EGDicJe& dictionary)
{
    char title[64];
    dictionary.GetDescription(title, sizeof title);
    return title;
}

}  // namespace

// Construction mode 0 creates, 1 opens for update and 2 opens read-only. askedMode is the caller's
// numbering, kept only to be reported by egdic_getmode. On failure *out stays as it was.
int EGDicOpenHandle(const char* path, int constructionMode, int askedMode, EGDicHandle** out)
{
    if (!path || !out)
        return -1001;
    // Checked before construction, since creating would overwrite a file that belongs to something
    // else.
    if (constructionMode == 0 && EGDicIsForeignFile(path))
        return -2000;
    auto dictionary = std::make_unique<EGDicJe>(path, constructionMode);
    if (dictionary->GetOpenError() != 0) {
        const int code = dictionary->File().ErrorCode();
        // An open that failed without a file error means that the file was readable but not
        // acceptable, hence -4014.
        return code != 0 ? code : -4014;
    }
    if (dictionary->GetOpenKind() != 2)
        return -4014;
    auto handle = std::make_unique<EGDicHandle>();
    handle->dictionary = std::move(dictionary);
    handle->mode = askedMode;
    handle->path = path;
    // A negative cursor means that no retrieval is running.
    handle->cursor = -1;
    *out = handle.release();
    return 0;
}

int egdic_init(const char* data_folder)
{
    // "/data" leads to "/data/sys/jtsyst.mtb", while null or an empty folder leads to a path
    // relative to the working directory. A file that is not there only leaves the flag at 0; the
    // call still succeeds.
    return Guarded([&] {
        g_egdicJtData = 0;
        std::string path = data_folder ? data_folder : "";
        if (!path.empty() && path.back() != '\\' && path.back() != '/')
            path += '/';
        path += "sys/jtsyst.mtb";
        if (std::FILE* file = std::fopen(path.c_str(), "rb")) {
            std::fclose(file);
            g_egdicJtData = 1;
        }
        return 0;
    });
}

int egdic_term(void)
{
    // Handles are not tracked here, so any still open must be ended with egdic_close.
    return 0;
}

const char* egdic_getformatid(void)
{
    return "JE0001";
}

int egdic_getencoding(int encoding)
{
    // Only 1 is answered by itself; every other value gives 0.
    return encoding == 1 ? 1 : 0;
}

EGDicPrivCharConverter egdic_setcb_privcharconverter(EGDicPrivCharConverter converter)
{
    // The former converter is returned so that a caller can put it back; it is null before the
    // first call.
    const EGDicPrivCharConverter previous = g_converter;
    g_converter = converter;
    return previous;
}

int egdic_create(int kind, const char* path, EGDicHandle** handle)
{
    return Guarded([&] {
        if (!path || !handle)
            return -1001;
        // Kind 1 returns an open handle in update mode. Kind 2 only creates an empty store and
        // succeeds with a null handle, so callers must not take 0 as proof of a usable handle.
        if (kind == 1)
            return EGDicOpenHandle(path, 0, 2, handle);
        if (kind != 2)
            return -1001;
        JLDFile store;
        if (!store.Open(path, "w", 0))
            return -2000;
        store.Close();
        *handle = nullptr;
        return 0;
    });
}

int egdic_open(const char* path, int mode, EGDicHandle** handle)
{
    return Guarded([&] {
        if (!path || !handle || (mode != 1 && mode != 2))
            return -1001;
        // The two numberings are crossed: the caller's 1 (read-only) is construction mode 2, and
        // the caller's 2 (update) is construction mode 1.
        return EGDicOpenHandle(path, mode == 1 ? 2 : 1, mode, handle);
    });
}

int egdic_close(EGDicHandle* handle)
{
    return Guarded([&] {
        if (!handle || !handle->dictionary)
            return -1001;
        // The handle's memory is gone afterwards, and with it the text of the last retrieved item.
        delete handle;
        return 0;
    });
}

int egdic_flush(EGDicHandle* handle)
{
    return Guarded([&] {
        EGDicJe* dictionary = EGDicOf(handle);
        if (!dictionary)
            return -1001;
        // A read-only dictionary gives -4018 here, not the -4052 that adding and deleting use.
        if (!dictionary->IsOpen() || dictionary->File().IsReadOnly() || !dictionary->File().Flush())
            return -4018;
        return 0;
    });
}

int egdic_gettype(EGDicHandle* handle, int* type)
{
    // The type is fixed because handles are made only for compiled dictionaries; a source store
    // never gets one.
    if (!EGDicOf(handle) || !type)
        return -1001;
    *type = 1;
    return 0;
}

int egdic_getmode(EGDicHandle* handle, int* mode)
{
    if (!EGDicOf(handle) || !mode)
        return -1001;
    *mode = handle->mode;
    return 0;
}

int egdic_getpath(EGDicHandle* handle, char* buffer, int size)
{
    return Guarded([&] {
        if (!EGDicOf(handle) || !buffer)
            return -1001;
        // The path is the one given at opening, without any extension added. A path of 10 bytes
        // needs a size of 11, and a buffer that is too small is left untouched.
        if (size < 0 || static_cast<std::size_t>(size) < handle->path.size() + 1)
            return -1002;
        std::memcpy(buffer, handle->path.c_str(), handle->path.size() + 1);
        return 0;
    });
}

int egdic_getdescription(EGDicHandle* handle, char* buffer, int size)
{
    return Guarded([&] {
        EGDicJe* dictionary = EGDicOf(handle);
        if (!dictionary || !buffer)
            return -1001;
        // The title has at most 63 bytes, so a buffer of 64 is always enough.
        const std::string title = Description(*dictionary);
        if (size < 0 || static_cast<std::size_t>(size) < title.size() + 1)
            return -1002;
        std::memcpy(buffer, title.c_str(), title.size() + 1);
        return 0;
    });
}

int egdic_setdescription(EGDicHandle* handle, const char* text)
{
    return Guarded([&] {
        EGDicJe* dictionary = EGDicOf(handle);
        if (!dictionary || !text)
            return -1001;
        return dictionary->SetDescription(text) == 0 ? 0 : -4018;
    });
}

int egdic_getstats(EGDicHandle* handle, int* headwords, int* translations)
{
    return Guarded([&] {
        EGDicJe* dictionary = EGDicOf(handle);
        if (!dictionary || !headwords || !translations)
            return -1001;
        // The count has to run first, as the two getters below read what it found. If it fails,
        // both outputs keep their old values.
        if (dictionary->CountEntries() != 0)
            return -2002;
        *headwords = dictionary->GetHeadwordCount();
        *translations = dictionary->GetTranslationCount();
        return 0;
    });
}

int egdic_delete_all(EGDicHandle* handle)
{
    return Guarded([&] {
        EGDicJe* dictionary = EGDicOf(handle);
        if (!dictionary)
            return -1001;
        // These are the dictionary's own codes; -4 is the read-only case, as in egdic_add and
        // egdic_delete.
        switch (dictionary->DeleteAll()) {
        case 0: return 0;
        case -4: return -4052;
        case -3: return -4018;
        case -10: return -1001;
        default: return -9998;
        }
    });
}

int egdic_delete_files(int kind, const char* path)
{
    return Guarded([&] {
        if (!path || (kind != 1 && kind != 2))
            return -1001;
        // Works on the path alone and does not look for handles that are open on the same files.
        const bool deleted = kind == 1 ? JDDeleteDictionaryFiles(path) : JLDFile::DeleteFiles(path);
        return deleted ? 0 : -2016;
    });
}

int egdic_get_headword(const char* text, int options, char* buffer, int size)
{
    return Guarded([&] { return EGDicGetHeadwordImpl(text, options, buffer, size); });
}

int egdic_add(EGDicHandle* handle, const char* text, int options, EGDicReport* report, unsigned int* key)
{
    return Guarded([&] { return EGDicAddImpl(handle, text, options, report, key); });
}

int egdic_compile(int kind, const char* target, int append, const char* source, int options,
                  EGDicCallback callback, void* user)
{
    return Guarded([&] { return EGDicCompileImpl(kind, target, append, source, options, callback, user); });
}

int egdic_decompile(const char* dictionary, const char* output, int format, EGDicCallback callback, void* user)
{
    return Guarded([&] { return EGDicDecompileImpl(dictionary, output, format, callback, user); });
}

int egdic_retrieve_first(EGDicHandle* handle, const char* headword, unsigned int key, int format, EGDicItem* item)
{
    return Guarded([&] {
        // Any earlier retrieval of this handle ends here, even when the arguments turn out to be
        // bad.
        if (handle)
            handle->cursor = -1;
        EGDicJe* dictionary = EGDicOf(handle);
        if (!dictionary || format < 1 || format > 3)
            return -1001;
        const unsigned flags = format == 1 ? EGDicSourceFlags() : format == 2 ? 0x20u : 0x10u;
        std::string text = headword ? headword : "";
        uint32_t found = 0;
        // The first argument selects the step: -2 starts at a headword, 0 starts without one and
        // -1 moves on to the next line.
        int result = RetrieveStep(headword ? -2 : 0, dictionary->File(), flags, text, found, item == nullptr, handle);
        if (result != 0)
            return result;
        // With a key the lines are stepped through until it turns up, and any failure on the way
        // answers -4016. The cursor stays at -1, so a search by key cannot be continued with
        // egdic_retrieve_next.
        if (key != 0) {
            while (found != key) {
                result = RetrieveStep(-1, dictionary->File(), flags, text, found, false, handle);
                if (result != 0)
                    return -4016;
            }
        } else {
            // The cursor stores the text flags, so later lines come in the same format: format 2
            // leaves 32 here. It also marks the retrieval as running, which is why it must not be
            // negative.
            handle->cursor = static_cast<int>(flags);
        }
        // The handle keeps the text so that item->text stays valid after the return, until the
        // next retrieval overwrites it.
        handle->cursorText = std::move(text);
        if (item) {
            item->key = found;
            item->text = handle->cursorText.c_str();
        }
        return 0;
    });
}

int egdic_retrieve_next(EGDicHandle* handle, EGDicItem* item)
{
    return Guarded([&] {
        EGDicJe* dictionary = EGDicOf(handle);
        if (!dictionary)
            return -1001;
        if (handle->cursor < 0)
            return -4016;
        // Another handle started a retrieval since: this one's has ended.
        if (RetrieveOwner() != handle) {
            handle->cursor = -1;
            return -4016;
        }
        std::string text;
        uint32_t found = 0;
        const int result =
            RetrieveStep(-1, dictionary->File(), static_cast<unsigned>(handle->cursor), text, found, false, handle);
        // The end of the lines and a real error both close the retrieval, so a further call
        // answers -4016.
        if (result != 0) {
            handle->cursor = -1;
            return result;
        }
        handle->cursorText = std::move(text);
        if (item) {
            item->key = found;
            item->text = handle->cursorText.c_str();
        }
        return 0;
    });
}

int egdic_delete(EGDicHandle* handle, const char* headword, unsigned int key)
{
    return Guarded([&] {
        EGDicJe* dictionary = EGDicOf(handle);
        if (!dictionary || !headword)
            return -1001;
        int result = 0;
        // Key 0 removes all entries of the headword; any other key removes the one line it names.
        if (key == 0) {
            result = dictionary->DeleteHeadwordEntries(headword);
        } else {
            EGDicItem item{};
            // The line is fetched in source format (1), since the deletion goes by its text. This
            // also ends a retrieval running on the handle, so a caller deleting while listing must
            // start the listing again.
            if (egdic_retrieve_first(handle, headword, key, 1, &item) != 0)
                return -4016;
            // A copy of its own, so the text passed to the deletion does not depend on the
            // handle's retrieval buffer.
            const std::string line = handle->cursorText;
            const char* texts[] = {line.c_str()};
            result = dictionary->DeleteEntryLines(2, texts, 1);
        }
        switch (result) {
        case 0: return 0;
        case -13: return -4016;
        case -4: return -4052;
        default: return -9998;
        }
    });
}
