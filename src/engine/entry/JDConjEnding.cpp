#include "entry/JDConjEnding.h"

namespace {

struct ConjEndingRow {
    std::int32_t conjType;
    const char* ending;  // Shift-JIS
};

// The first ending-table row of each conjugation type, cut to the characters that stems lack.
constexpr ConjEndingRow kConjEndings[] = {
    {12, "\x82\xE9"},  // K2 る
    {13, "\x82\xAD\x82\xE9"},  // K3 くる
    {14, "\x82\xB7\x82\xE9"},  // S1 する
    {15, "\x82\xB7\x82\xE9"},  // S2 する
    {16, "\x82\xE9"},  // S3 る
    {17, "\x82\xB8\x82\xE9"},  // Z1 ずる
    {1, "\x82\xE9"},  // UL る
    {21, "\x82\xE9"},  // RR る
    {9, "\x82\xE9"},  // R5 る
    {11, "\x82\xAD"},  // K1 く
    {2, "\x82\xAD"},  // K5 く
    {3, "\x82\xAE"},  // G5 ぐ
    {4, "\x82\xB7"},  // S5 す
    {5, "\x82\xC2"},  // T5 つ
    {6, "\x82\xCA"},  // N5 ぬ
    {7, "\x82\xD4"},  // B5 ぶ
    {8, "\x82\xDE"},  // M5 む
    {10, "\x82\xA4"},  // W5 う
    {18, "\x82\xA2"},  // A1 い
    {19, "\x82\xC8"},  // D1 な
    {20, "\x82\xCC"},  // DN の
    {32, "\x82\xE9"},  // D3 る
    {46, "\x82\xCC"},  // DX の
    {45, "\x82\xC8"},  // D1X な
    {41, "\x82\xCC"},  // NX の
    {22, "\x82\xCA"},  // XN ぬ
    {29, "\x82\xE9"},  // RX る
    {33, "\x82\xBD\x82\xE9"},  // DT たる
    {23, "\x82\xB5"},  // XB し
    {27, "\x82\xB7"},  // DS す
    {28, "\x82\xB7"},  // MS す
    {42, "\x82\xC9"},  // DI に
    {43, "\x82\xB9\x82\xE9"},  // SR せる
    {44, "\x82\xE9"},  // ULCAN る
};

}  // namespace

std::string JDConjEnding(std::int32_t conjType)
{
    if (conjType == 0)
        return {};
    for (const ConjEndingRow& row : kConjEndings)
        if (row.conjType == conjType)
            return row.ending;
    return {};
}
