/* The interface header is read by C callers too: this caller reaches the dictionary exports and the
   caller hooks before any engine or dictionary set exists. */
#include "api/EngineInterface.h"

#include <stddef.h>

int dictionary_exports_from_c(int* results);

static int progress(void)
{
    return 0;
}

int dictionary_exports_from_c(int* results)
{
    unsigned char records[260] = {0};
    unsigned char area[16] = {0};
    char text[8] = "x";
    int size = (int)sizeof area;
    int position = 7;
    int n = 0;
    results[n++] = eg_setdictname(0, records);
    results[n++] = eg_setdictdesc("user", "title");
    results[n++] = eg_getdictdesc(NULL, (int)sizeof text, text);
    results[n++] = eg_get_dic_kind("");
    results[n++] = eg_referdict("key", &size, area);
    results[n++] = eg_getdict("key", &size, area);
    results[n++] = eg_setdict("key", area);
    results[n++] = eg_deldict("key");
    results[n++] = eg_getdicttop(0, &position, text);
    results[n++] = eg_getdictnext(0, &position, text);
    results[n++] = eg_getuserdicfd();
    results[n++] = eg_clear_cache();
    results[n++] = eg_setcallback(progress) == NULL;
    results[n++] = eg_getencoding(2);
    results[n++] = eg_setcb_privcharconverter(NULL) == NULL;
    return n;
}
