/* A C caller of the job queries, before any engine or job exists. */
#include "api/EngineInterface.h"

#include <stddef.h>

/* The C++ test declares the same signature again inside extern "C", and no header ties the two
   together, so a change to one has to be made in the other. */
int job_queries_from_c(int* results);

/* Stores one return code per call in call order and returns how many there are, 23 here. The
   caller must supply at least that much room and list its expected codes in the same order. */
int job_queries_from_c(int* results)
{
    char block[128] = {0};
    short spans[1 + 3 * 32] = {0};
    unsigned char equiv[64] = {0};
    /* Calls that take a size by pointer share this variable, so whatever one call stores in it is
       what the next one receives. */
    int size = (int)sizeof block;
    int n = 0;
    results[n++] = eg_getinfo(block, (int)sizeof block, spans, spans);
    results[n++] = eg_setinfo(NULL, "", block, 0, NULL, NULL);
    results[n++] = eg_setinfo("", "", block, 0, NULL, NULL);
    results[n++] = eg_setinfo("", "", block, 4, NULL, NULL);
    results[n++] = eg_getequiv(0, 0, equiv);
    results[n++] = eg_getallequiv(&size, block);
    results[n++] = eg_getword(0, &size, block, 0);
    results[n++] = eg_setword(0, 0);
    results[n++] = eg_settran(0);
    results[n++] = eg_gettrntxt((int)sizeof block, block);
    results[n++] = eg_setlearn(1);
    results[n++] = eg_canlearn();
    results[n++] = eg_gethinshi(0, &size, block);
    results[n++] = eg_sethinshi(0, "x");
    results[n++] = eg_sent_search_dict("x", "01", 0, &size, block, &size, equiv);
    results[n++] = eg_guess_allequiv("x", "y", 0, 0, "01", 0, &size, equiv);
    results[n++] = eg_dellearn();
    results[n++] = eg_learndic_ready();
    results[n++] = eg_separate_sentence(NULL, 0, NULL);
    results[n++] = eg_translate_multi(0, "x", (int)sizeof block, block);
    results[n++] = eg_getinfl(0, &size, block);
    results[n++] = eg_setinfl(0, 0);
    results[n++] = eg_get_word_combination(1, &size, block, 0, 0);
    return n;
}
