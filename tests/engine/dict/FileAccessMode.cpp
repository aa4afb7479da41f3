// Every dictionary test binary runs its tables twice (tests/engine/dict/CMakeLists.txt): once as
// it stands, with files opened for reading mapped, and once with BRENNIC_DICT_FILE_PATH set, where
// they are read through the page cache instead. Both paths must give the same answers.

#include <cstdlib>

#include "dict/JDFileAccess.h"

namespace {

const bool kFilePath = [] {
    const bool filePath = std::getenv("BRENNIC_DICT_FILE_PATH") != nullptr;
    JDFileAccess::SetMappingEnabled(!filePath);
    return filePath;
}();

}  // namespace
