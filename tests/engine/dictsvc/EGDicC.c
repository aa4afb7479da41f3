/* The dictionary interface's header is read by C callers too: one life of a dictionary, from
   creation to closing. Answers 0, or the number of the step that failed. */
#include "dictsvc/EGDic.h"

#include <string.h>

int egdic_life_from_c(const char* path, const char* source_line);

int egdic_life_from_c(const char* path, const char* source_line)
{
    EGDicHandle* handle = NULL;
    EGDicReport report;
    EGDicItem item;
    unsigned int key = 0;
    if (egdic_create(1, path, &handle) != 0 || handle == NULL)
        return 1;
    if (egdic_add(handle, source_line, 1, &report, &key) != 0 || key == 0)
        return 2;
    if (egdic_retrieve_first(handle, NULL, 0, 1, &item) != 0 || item.key != key || strlen(item.text) == 0)
        return 3;
    if (egdic_retrieve_next(handle, &item) != -4016)
        return 4;
    if (egdic_delete(handle, "\x96\x7B", key) != 0) /* the headword of the line: 本 */
        return 5;
    if (egdic_retrieve_first(handle, NULL, 0, 1, &item) != -4016)
        return 6;
    if (egdic_close(handle) != 0)
        return 7;
    return 0;
}
