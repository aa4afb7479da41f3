#pragma once

#include "dictsvc/EGDic.h"
#include "dictsvc/EGDicJe.h"

#include <memory>
#include <string>

// What an exported handle holds: the dictionary, the mode asked for, the path as given, and the
// running retrieval (its text-form flags, -1 when none, and the text of the item handed out last).
struct EGDicHandle {
    std::unique_ptr<IEGDic> dictionary;
    int mode = 0;
    std::string path;
    std::string cursorText;
    int cursor = -1;
};

// The EGDicJe of a valid handle, null otherwise.
inline EGDicJe* EGDicOf(EGDicHandle* handle)
{
    return handle && handle->dictionary ? dynamic_cast<EGDicJe*>(handle->dictionary.get()) : nullptr;
}

// The open path of egdic_open and egdic_create: construction mode 0 create, 1 update, 2 read.
int EGDicOpenHandle(const char* path, int constructionMode, int askedMode, EGDicHandle** out);
