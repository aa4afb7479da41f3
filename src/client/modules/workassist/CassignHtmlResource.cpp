/*
 * Finds a page by its id in the compiled-in table and copies it by its stored size, so the bytes
 * need no closing NUL.
 */
#include "modules/workassist/CassignHtmlResource.h"

#include <cstddef>

// The pages compiled in from the program's HTML resources.
struct DhtmlPage {
    int id;
    const char* bytes;
    std::size_t size;
};
extern const DhtmlPage kHtmlPages[];
extern const std::size_t kHtmlPageCount;

int LoadHtmlResource(std::string& out, int id)
{
    for (std::size_t i = 0; i < kHtmlPageCount; ++i) {
        if (kHtmlPages[i].id == id) {
            out.assign(kHtmlPages[i].bytes, kHtmlPages[i].size);
            return 1;
        }
    }
    return 0;
}
