/*
 * Fills the label and value rows of the file properties dialog from a document record, asking the
 * file system for the size and times at the moment of the call. SummaryRows lays out its seven
 * labels with empty values first and fills in what it can learn, so the dialog gets the same rows
 * in the same order whatever fails. CountRows uses the record alone.
 */
#include "modules/doc/CdocFileDetail.h"

#include <fcntl.h>
#include <sys/stat.h>

#include <cstdio>
#include <ctime>
#include <filesystem>

namespace fs = std::filesystem;

namespace CdocFileDetail {

namespace {

std::string formatTime(std::time_t t)
{
    if (t <= 0)
        return {};
    std::tm local{};
    localtime_r(&t, &local);
    char text[40];
    std::strftime(text, sizeof text, "%Y/%m/%d %H:%M:%S", &local);
    return text;
}

}  // namespace

std::string FileTypeText(int32_t type)
{
    // The position in this table is the file type number, 3 being the HTML name and 13 the CSV
    // one, so a new name goes at the end.
    static constexpr const char* kNames[] = {
        "不明",           "対訳テキストファイル", "テキストファイル", "ＨＴＭＬファイル",
        "原文テキストファイル", "訳文テキストファイル", "翻訳ファイル",   "特許翻訳ファイル",
        "ＳＧＭＬファイル", "医療翻訳ファイル", "ワード文書ファイル", "ＰＤＦファイル",
        "リッチテキストファイル", "訳文テキストファイル（ＣＳＶ）", "ワークファイル"};
    return type >= 0 && type < static_cast<int32_t>(std::size(kNames)) ? kNames[type] : kNames[0];
}

Rows SummaryRows(const DdocFileDetail& detail)
{
    Rows rows = {{"ファイル名", {}}, {"種類", {}},     {"場所", {}},        {"サイズ", {}},
                 {"作成日時", {}},   {"更新日時", {}}, {"アクセス日時", {}}};
    if (detail.nFileType == 0 || detail.strFile.empty())
        return rows;
    const fs::path file(detail.strFile);
    rows[0].second = detail.strName + "(" + file.filename().string() + ")";
    rows[1].second = FileTypeText(detail.nFileType);
    rows[2].second = file.parent_path().string();
    // A file in /home/a has the parent "/home/a", shown as "/home/a/"; a bare file name has an
    // empty parent and stays empty.
    if (!rows[2].second.empty() && rows[2].second.back() != '/')
        rows[2].second += '/';
    struct statx info {};
    if (statx(AT_FDCWD, detail.strFile.c_str(), 0, STATX_BASIC_STATS | STATX_BTIME, &info) == 0) {
        rows[3].second = std::to_string(info.stx_size) + " バイト";
        // Not every file system records a creation time; without the mask bit the row stays empty.
        if (info.stx_mask & STATX_BTIME)
            rows[4].second = formatTime(static_cast<std::time_t>(info.stx_btime.tv_sec));
        rows[5].second = formatTime(static_cast<std::time_t>(info.stx_mtime.tv_sec));
        rows[6].second = formatTime(static_cast<std::time_t>(info.stx_atime.tv_sec));
    }
    return rows;
}

Rows CountRows(const DdocFileDetail& detail)
{
    return {{"文数", std::to_string(detail.nSentCount)}, {"行数", std::to_string(detail.nLineCount)}};
}

}  // namespace CdocFileDetail
