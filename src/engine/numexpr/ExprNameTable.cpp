// The names and addresses rule table, converted once from its written form and kept as data: one row per
// lexicon entry and per rule, in stored order (the order of the results depends on it). The
// item indexes follow from the rows. Surfaces are full-width Shift-JIS, with the text in a comment.

#include <iterator>
#include <vector>

#include "numexpr/ExprBuiltinTables.h"
#include "numexpr/ExprTableActions.h"

namespace {

// A short name for the builder of a row's result item. Its arguments are the kind, the feature,
// the four marks, the text and the words. In the rules, kExprTextUnset and kExprWordsUnset stand
// where no fixed value is given, a literal such as "Inc." is a fixed text, and 0xFF or -1 stands
// where a mark or feature is not fixed by the row.
constexpr auto T = MakeExprTableItem;

// Columns are surface, kind, feature, four marks and text. One surface may have several rows: 様
// has five alternatives, and 区 appears both as 231 "Ward" and as 9006 "-ku". Keep the order of
// such rows when adding one. Separators and units such as の or 番地 have a null text, as the actions
// drop them. Mark 0 is 'p' for a word before the name and 'n' for one after it. In a surface, a
// hex escape takes in any hex digit that follows, so plain letters after one need a separate
// literal.
const ExprLexRow kLexicon[] = {
    {"\x81\x45", 205, 0, {0, 0, 0, 0}, nullptr},  // ・
    {"\x90\xB9", 206, 0, {'p', 0, 0, 0}, "St."},  // 聖
    {"\x8D\x71\x8B\xF3", 207, 0, {'n', 0, 0, 0}, "Airline"},  // 航空
    {"\x8B\xA6\x89\xEF", 207, 0, {'n', 0, 0, 0}, "Association"},  // 協会
    {"\x93\xE0\x8A\x74", 207, 0, {'n', 0, 0, 0}, "Cabinet"},  // 内閣
    {"\x83\x4E\x83\x89\x83\x75", 207, 0, {'n', 0, 0, 0}, "Club"},  // クラブ
    {"\x88\xCF\x88\xF5\x89\xEF", 207, 0, {'n', 0, 0, 0}, "Commission"},  // 委員会
    {"\x88\xCF\x88\xF5\x89\xEF", 207, 0, {'n', 0, 0, 0}, "Committee"},  // 委員会
    {"\x89\xEF\x8B\x63", 207, 0, {'n', 0, 0, 0}, "Conference"},  // 会議
    {"\x89\xEF\x8B\x63", 207, 0, {'n', 0, 0, 0}, "Council"},  // 会議
    {"\x91\xE5\x89\xEF", 207, 0, {'n', 0, 0, 0}, "Congress"},  // 大会
    {"\x93\xAF\x96\xBF", 207, 0, {'n', 0, 0, 0}, "Federation"},  // 同盟
    {"\x92\xCA\x90\x4D\x8E\xD0", 207, 0, {'n', 0, 0, 0}, "News Agency"},  // 通信社
    {"\x8B\x40\x8D\x5C", 207, 0, {'n', 0, 0, 0}, "Organization"},  // 機構
    {"\x93\x7D", 207, 0, {'n', 0, 0, 0}, "Party"},  // 党
    {"\x91\xE0", 207, 0, {'n', 0, 0, 0}, "Party"},  // 隊
    {"\x91\xB0", 207, 0, {'n', 0, 0, 0}, "Race"},  // 族
    {"\x8E\xED\x91\xB0", 207, 0, {'n', 0, 0, 0}, "Race"},  // 種族
    {"\x92\xA1", 207, 0, {'n', 0, 0, 0}, "Agency"},  // 庁
    {"\x94\x68", 207, 0, {'n', 0, 0, 0}, "Faction"},  // 派
    {"\x89\xAE", 207, 0, {'n', 0, 0, 0}, "Store"},  // 屋
    {"\x89\xC6", 207, 0, {'n', 0, 0, 0}, "Family"},  // 家
    {"\x89\xEF", 207, 0, {'n', 0, 0, 0}, "Club"},  // 会
    {"\x91\x67", 207, 0, {'n', 0, 0, 0}, "Company"},  // 組
    {"\x83\x4E\x83\x89\x83\x75", 207, 0, {'n', 0, 0, 0}, "Club"},  // クラブ
    {"\x8F\xA4\x89\xEF", 208, 0, {0, 0, 0, 0}, nullptr},  // 商会
    {"\x8A\x94\x8E\xAE\x89\xEF\x8E\xD0", 208, 0, {0, 0, 0, 0}, nullptr},  // 株式会社
    {"\x8A\x94", 208, 0, {0, 0, 0, 0}, nullptr},  // 株
    {"\x81\x69\x8A\x94\x81\x6A", 208, 0, {0, 0, 0, 0}, nullptr},  // （株）
    {"\x89\xEF\x8E\xD0", 209, 0, {0, 0, 0, 0}, nullptr},  // 会社
    {"\x8B\xE2\x8D\x73", 210, 0, {'n', 0, 0, 0}, "Bank"},  // 銀行
    {"\x8F\xD8\x8C\x94\x8E\xE6\x88\xF8\x8F\x8A", 210, 0, {'n', 0, 0, 0}, "Stock Exchange"},  // 証券取引所
    {"\x8E\x78\x93\x58", 210, 0, {'n', 0, 0, 0}, "Branch"},  // 支店
    {"\x83\x5A\x83\x93\x83\x5E\x81\x5B", 210, 0, {'n', 0, 0, 0}, "Center"},  // センター
    {"\x83\x66\x83\x70\x81\x5B\x83\x67", 210, 0, {'n', 0, 0, 0}, "Department Store"},  // デパート
    {"\x83\x66\x83\x70\x81\x5B\x83\x67", 210, 0, {'n', 0, 0, 0}, "Stores"},  // デパート
    {"\x95\x53\x89\xDD\x93\x58", 210, 0, {'n', 0, 0, 0}, "Department Store"},  // 百貨店
    {"\x95\x53\x89\xDD\x93\x58", 210, 0, {'n', 0, 0, 0}, "Stores"},  // 百貨店
    {"\x83\x7A\x83\x65\x83\x8B", 210, 0, {'n', 0, 0, 0}, "Hotel"},  // ホテル
    {"\x95\xFB", 210, 0, {'n', 0, 0, 0}, ""},  // 方
    {"\x91\xE5\x8A\x77", 210, 0, {'n', 0, 0, 0}, "University"},  // 大学
    {"\x8D\x48\x91\xE5", 210, 0, {'n', 0, 0, 0}, "Engineering College"},  // 工大
    {"\x8C\xA7\x97\xA7\x91\xE5\x8A\x77", 210, 0, {'n', 0, 0, 0}, "Prefectural University"},  // 県立大学
    {"\x8E\x73\x97\xA7\x91\xE5\x8A\x77", 210, 0, {'n', 0, 0, 0}, "Municipal University"},  // 市立大学
    {"\x91\x8D\x8D\x87\x91\xE5\x8A\x77", 210, 0, {'n', 0, 0, 0}, "University"},  // 総合大学
    {"\x90\xEA\x96\xE5\x91\xE5\x8A\x77", 210, 0, {'n', 0, 0, 0}, "College"},  // 専門大学
    {"\x92\x50\x89\xC8\x91\xE5\x8A\x77", 210, 0, {'n', 0, 0, 0}, "College"},  // 単科大学
    {"\x8D\x82", 210, 0, {'n', 0, 0, 0}, "high school"},  // 高
    {"\x8D\x82\x8D\x5A", 210, 0, {'n', 0, 0, 0}, "high school"},  // 高校
    {"\x8D\x82\x93\x99\x8A\x77\x8D\x5A", 210, 0, {'n', 0, 0, 0}, "high school"},  // 高等学校
    {"\x8C\xA7\x97\xA7\x8D\x82\x8D\x5A", 210, 0, {'n', 0, 0, 0}, "prefectural high school"},  // 県立高校
    {"\x8E\x73\x97\xA7\x8D\x82\x8D\x5A", 210, 0, {'n', 0, 0, 0}, "municipal high school"},  // 市立高校
    {"\x92\x86", 210, 0, {'n', 0, 0, 0}, "junior high school"},  // 中
    {"\x92\x86\x8A\x77", 210, 0, {'n', 0, 0, 0}, "junior high school"},  // 中学
    {"\x92\x86\x8A\x77\x8D\x5A", 210, 0, {'n', 0, 0, 0}, "junior high school"},  // 中学校
    {"\x92\x86\x8A\x77", 210, 0, {'n', 0, 0, 0}, "lower secondary school"},  // 中学
    {"\x92\x86\x8A\x77\x8D\x5A", 210, 0, {'n', 0, 0, 0}, "lower secondary school"},  // 中学校
    {"\x8F\xAC", 210, 0, {'n', 0, 0, 0}, "Grade School"},  // 小
    {"\x8F\xAC\x8A\x77\x8D\x5A", 210, 0, {'n', 0, 0, 0}, "Grade School"},  // 小学校
    {"\x8A\x77\x8D\x5A", 210, 0, {'n', 0, 0, 0}, "School"},  // 学校
    {"\x90\x5F\x8E\xD0", 210, 0, {'n', 0, 0, 0}, "Shrine"},  // 神社
    {"\x8E\xD0", 210, 0, {'n', 0, 0, 0}, "Shrine"},  // 社
    {"\x90\x5F\x8B\x7B", 210, 0, {'n', 0, 0, 0}, "Shrine"},  // 神宮
    {"\x8E\x9B", 210, 0, {'n', 0, 0, 0}, "Temple"},  // 寺
    {"\x8E\x9B\x89\x40", 210, 0, {'n', 0, 0, 0}, "Cathedral"},  // 寺院
    {"\x8B\xB3\x89\xEF", 210, 0, {'n', 0, 0, 0}, "Church"},  // 教会
    {"\x90\xAD\x95\x7B", 210, 0, {'n', 0, 0, 0}, "Government"},  // 政府
    {"\x95\x61\x89\x40", 210, 0, {'n', 0, 0, 0}, "Hospital"},  // 病院
    {"\x91\x8D\x8D\x87\x95\x61\x89\x40", 210, 0, {'n', 0, 0, 0}, "General Hospital"},  // 総合病院
    {"\x91\xE5\x8A\x77\x95\x61\x89\x40", 210, 0, {'n', 0, 0, 0}, "University Hospital"},  // 大学病院
    {"\x88\xE3\x89\x40", 210, 0, {'n', 0, 0, 0}, "Hospital"},  // 医院
    {"\x90\x66\x97\xC3\x8F\x8A", 210, 0, {'n', 0, 0, 0}, "Hospital"},  // 診療所
    {"\x8C\x78\x8E\x40\x8F\x90", 210, 0, {'n', 0, 0, 0}, "Police Station"},  // 警察署
    {"\x8F\x90", 210, 0, {'n', 0, 0, 0}, "Police Station"},  // 署
    {"\x8C\x78\x8E\x40", 210, 0, {'n', 0, 0, 0}, "Police Station"},  // 警察
    {"\x8F\xC1\x96\x68\x8F\x90", 210, 0, {'n', 0, 0, 0}, "Fire Station"},  // 消防署
    {"\x91\xE5\x8E\x67\x8A\xD9", 210, 0, {'n', 0, 0, 0}, "Embassy"},  // 大使館
    {"\x90\x7D\x8F\x91\x8A\xD9", 210, 0, {'n', 0, 0, 0}, "Library"},  // 図書館
    {"\x94\x8E\x95\xA8\x8A\xD9", 210, 0, {'n', 0, 0, 0}, "Museum"},  // 博物館
    {"\x97\x58\x95\xD6\x8B\xC7", 210, 0, {'n', 0, 0, 0}, "Post Office"},  // 郵便局
    {"\x8C\x59\x96\xB1\x8F\x8A", 210, 0, {'n', 0, 0, 0}, "Prison"},  // 刑務所
    {"\x8C\xA7\x92\xA1", 210, 0, {'n', 0, 0, 0}, "prefectural government"},  // 県庁
    {"\x93\xAE\x95\xA8\x89\x80", 210, 0, {'n', 0, 0, 0}, "Zoo"},  // 動物園
    {"\x8A\x94\x8E\xAE\x89\xEF\x8E\xD0", 211, 0, {'n', 0, 0, 0}, "Co."},  // 株式会社
    {"\x8A\x94", 211, 0, {'n', 0, 0, 0}, "Co."},  // 株
    {"\x81\x69\x8A\x94\x81\x6A", 211, 0, {'n', 0, 0, 0}, "Co."},  // （株）
    {"\x93\xFA\x96\x7B\x8D\x91", 212, 0, {0, 0, 0, 0}, "Japan"},  // 日本国
    {"\x8C\xA7", 213, 0, {0, 0, 0, 0}, ""},  // 県
    {"\x91\xBA", 214, 0, {0, 0, 0, 0}, "-mura"},  // 村
    {"\x91\xBA", 214, 0, {0, 0, 0, 0}, "-son"},  // 村
    {"\x93\x73", 215, 0, {0, 0, 0, 0}, ""},  // 都
    {"\x95\x7B", 216, 0, {0, 0, 0, 0}, ""},  // 府
    {"\x93\xB9", 217, 0, {0, 0, 0, 0}, "do"},  // 道
    {"\x91\xE5\x8E\x9A", 218, 0, {0, 0, 0, 0}, ""},  // 大字
    {"\x91\xE5\x8E\x9A", 218, 0, {0, 0, 0, 0}, "ooaza-"},  // 大字
    {"\x8E\x9A", 219, 0, {0, 0, 0, 0}, ""},  // 字
    {"\x8E\x9A", 219, 0, {0, 0, 0, 0}, "aza-"},  // 字
    {"\x92\x9A\x96\xDA", 220, 116, {0, 0, 0, 0}, nullptr},  // 丁目
    {"\x94\xD4\x92\x6E", 221, 116, {0, 0, 0, 0}, nullptr},  // 番地
    {"\x94\xD4", 222, 112, {0, 0, 0, 0}, nullptr},  // 番
    {"\x8D\x86", 223, 112, {0, 0, 0, 0}, nullptr},  // 号
    {"\x94\xD4\x92\x6E\x82\xCC", 224, 116, {0, 0, 0, 0}, nullptr},  // 番地の
    {"\x94\xD4\x92\x6E\x83\x6D", 224, 116, {0, 0, 0, 0}, nullptr},  // 番地ノ
    {"\x82\xCC", 224, 0, {0, 0, 0, 0}, nullptr},  // の
    {"\x83\x6D", 224, 0, {0, 0, 0, 0}, nullptr},  // ノ
    {"\x92\x86", 225, 0, {0, 0, 0, 0}, "Middle"},  // 中
    {"\x92\x86\x89\x9B", 225, 0, {0, 0, 0, 0}, "Middle"},  // 中央
    {"\x93\x8C", 225, 0, {0, 0, 0, 0}, "East"},  // 東
    {"\x90\xBC", 225, 0, {0, 0, 0, 0}, "West"},  // 西
    {"\x93\x8C\x93\xEC", 225, 0, {0, 0, 0, 0}, "Southeast"},  // 東南
    {"\x90\xBC\x93\xEC", 225, 0, {0, 0, 0, 0}, "Southwest"},  // 西南
    {"\x93\xEC\x93\x8C", 225, 0, {0, 0, 0, 0}, "Southeast"},  // 南東
    {"\x93\xEC\x90\xBC", 225, 0, {0, 0, 0, 0}, "Southwest"},  // 南西
    {"\x93\x8C\x96\x6B", 225, 0, {0, 0, 0, 0}, "Northeast"},  // 東北
    {"\x90\xBC\x96\x6B", 225, 0, {0, 0, 0, 0}, "Northwest"},  // 西北
    {"\x96\x6B\x93\x8C", 225, 0, {0, 0, 0, 0}, "Northeast"},  // 北東
    {"\x96\x6B\x90\xBC", 225, 0, {0, 0, 0, 0}, "Northwest"},  // 北西
    {"\x93\xEC", 225, 0, {0, 0, 0, 0}, "South"},  // 南
    {"\x96\x6B", 225, 0, {0, 0, 0, 0}, "North"},  // 北
    {"\x88\xC8\x93\x8C", 225, 0, {0, 0, 0, 0}, "east of"},  // 以東
    {"\x88\xC8\x90\xBC", 225, 0, {0, 0, 0, 0}, "west of"},  // 以西
    {"\x88\xC8\x93\xEC", 225, 0, {0, 0, 0, 0}, "south of"},  // 以南
    {"\x88\xC8\x96\x6B", 225, 0, {0, 0, 0, 0}, "north of"},  // 以北
    {"\x95\x94", 226, 0, {0, 0, 0, 0}, nullptr},  // 部
    {"\x83\x72\x83\x8B\x83\x66\x83\x42\x83\x93\x83\x4F", 227, 0, {0, 0, 0, 0}, nullptr},  // ビルディング
    {"\x83\x72\x83\x8B\x83\x61\x83\x93\x83\x4F", 227, 0, {0, 0, 0, 0}, nullptr},  // ビルヂング
    {"\x83\x72\x83\x8B", 227, 0, {0, 0, 0, 0}, nullptr},  // ビル
    {"\x92\xCA\x82\xE8", 228, 0, {0, 0, 0, 0}, nullptr},  // 通り
    {"\x8D\x91\x93\xB9", 229, 0, {0, 0, 0, 0}, nullptr},  // 国道
    {"\x8C\xF6\x89\x80", 230, 0, {'n', 0, 0, 0}, "Park"},  // 公園
    {"\x83\x5E\x83\x8F\x81\x5B", 230, 0, {'n', 0, 0, 0}, "Tower"},  // タワー
    {"\x83\x67\x83\x93\x83\x6C\x83\x8B", 230, 0, {'n', 0, 0, 0}, "Tunnel"},  // トンネル
    {"\x92\xEB\x89\x80", 230, 0, {'n', 0, 0, 0}, "Garden"},  // 庭園
    {"\x8B\xF3\x8D\x60", 230, 0, {'n', 0, 0, 0}, "Airport"},  // 空港
    {"\x8D\x91\x8D\xDB\x8B\xF3\x8D\x60", 230, 0, {'n', 0, 0, 0}, "International Airport"},  // 国際空港
    {"\x8D\x91\x8D\xDB\x8B\xF3\x8D\x60", 230, 0, {'n', 0, 0, 0}, "Int'l Airport"},  // 国際空港
    {"\x8A\x58\x93\xB9", 230, 0, {'n', 0, 0, 0}, "Highway"},  // 街道
    {"\x8E\x56\x8B\xB4", 230, 0, {'p', 0, 0, 0}, "Pier"},  // 桟橋
    {"\x95\x75\x93\xAA", 230, 0, {'n', 0, 0, 0}, "Wharf"},  // 埠頭
    {"\x83\x5F\x83\x80", 230, 0, {'n', 0, 0, 0}, "Dam"},  // ダム
    {"\x91\xE5\x97\xA4", 230, 0, {'n', 0, 0, 0}, "Continent"},  // 大陸
    {"\x8E\x52\x96\xAC", 230, 0, {'p', 0, 0, 0}, "Mts."},  // 山脈
    {"\x8F\x94\x93\x87", 230, 0, {'n', 0, 0, 0}, "Islands"},  // 諸島
    {"\x97\xF1\x93\x87", 230, 0, {'n', 0, 0, 0}, "Islands"},  // 列島
    {"\x94\xBC\x93\x87", 230, 0, {'n', 0, 0, 0}, "Peninsula"},  // 半島
    {"\x8A\x43\x8A\xDD", 230, 0, {'n', 0, 0, 0}, "Beach"},  // 海岸
    {"\x8A\x43\x95\x6C", 230, 0, {'n', 0, 0, 0}, "Coast"},  // 海浜
    {"\x8A\x43\x8B\xAC", 230, 0, {'n', 0, 0, 0}, "Channel"},  // 海峡
    {"\x8A\x43\x8B\xAC", 230, 0, {'n', 0, 0, 0}, "Strait"},  // 海峡
    {"\x92\x6E\x95\xFB", 231, 0, {0, 0, 0, 0}, "region"},  // 地方
    {"\x8F\x42", 231, 0, {0, 0, 0, 0}, "State"},  // 州
    {"\x8F\x42", 231, 0, {0, 0, 0, 0}, "region"},  // 州
    {"\x8B\xE6", 231, 0, {0, 0, 0, 0}, "Ward"},  // 区
    {"\x92\x6E\x8B\xE6", 231, 0, {0, 0, 0, 0}, "District"},  // 地区
    {"\x8D\x86", 232, 0, {0, 0, 0, 0}, nullptr},  // 号
    {"\x8D\x86\x90\xFC", 232, 0, {0, 0, 0, 0}, nullptr},  // 号線
    {"\x93\x8C\x96\x6B", 233, 0, {0, 0, 0, 0}, "Tohoku"},  // 東北
    {"\x96\x6B\x97\xA4", 233, 0, {0, 0, 0, 0}, "Hokuriku"},  // 北陸
    {"\x92\x86\x95\x94", 233, 0, {0, 0, 0, 0}, "Chuubu"},  // 中部
    {"\x8A\xD6\x93\x8C", 233, 0, {0, 0, 0, 0}, "Kanto"},  // 関東
    {"\x8B\xDF\x8B\x45", 233, 0, {0, 0, 0, 0}, "Kinki"},  // 近畿
    {"\x8E\x6C\x8D\x91", 233, 0, {0, 0, 0, 0}, "Shikoku"},  // 四国
    {"\x8B\xE3\x8F\x42", 233, 0, {0, 0, 0, 0}, "Kyushu"},  // 九州
    {"\x8C\x53", 9004, 0, {0, 0, 0, 0}, "-gun"},  // 郡
    {"\x8E\x73", 9005, 0, {0, 0, 0, 0}, "-shi"},  // 市
    {"\x8B\xE6", 9006, 0, {0, 0, 0, 0}, "-ku"},  // 区
    {"\x92\xAC", 9007, 0, {0, 0, 0, 0}, "-cho"},  // 町
    {"\x92\xAC", 9007, 0, {0, 0, 0, 0}, "-machi"},  // 町
    {"\x95\x76\x90\x6C", 11007, 0, {'p', 0, 0, 0}, "Mrs."},  // 夫人
    {"\x95\x76\x8D\xC8", 11007, 0, {'p', 0, 'p', 0}, "Mr. and Mrs."},  // 夫妻
    {"\x94\x8E\x8E\x6D", 11007, 0, {'p', 0, 0, 0}, "Dr."},  // 博士
    {"\x93\x4E\x8A\x77\x94\x8E\x8E\x6D", 11007, 0, {'n', 0, 0, 0}, ", Ph. D."},  // 哲学博士
    {"\x8A\xC4\x93\xC2", 11007, 0, {'p', 0, 0, 0}, "Manager"},  // 監督
    {"\x8A\xC4\x93\xC2", 11007, 0, {'p', 0, 0, 0}, "Director"},  // 監督
    {"\x8A\xC4\x93\xC2", 11007, 0, {'p', 0, 0, 0}, "Coach"},  // 監督
    {"\x8A\xC4\x93\xC2", 11007, 0, {'p', 0, 0, 0}, "Supervisor"},  // 監督
    {"\x8B\xB3\x8E\xF6", 11007, 0, {'p', 0, 0, 0}, "Professor"},  // 教授
    {"\x8B\xB3\x8E\xF6", 11007, 0, {'p', 0, 0, 0}, "Prof."},  // 教授
    {"\x91\xE5\x8E\x67", 11007, 0, {'p', 0, 0, 0}, "Ambassador"},  // 大使
    {"\x8B\x63\x92\xB7", 11007, 0, {'p', 0, 0, 0}, "Chairperson"},  // 議長
    {"\x8B\x63\x92\xB7", 11007, 0, {'p', 0, 0, 0}, "Chairman"},  // 議長
    {"\x8B\x63\x92\xB7", 11007, 0, {'p', 0, 0, 0}, "Chairwoman"},  // 議長
    {"\x8A\xAF\x96\x5B\x92\xB7\x8A\xAF", 11007, 0, {'p', 0, 0, 0}, "Chief Cabinet Secretary"},  // 官房長官
    {"\x8D\x91\x96\x68\x92\xB7\x8A\xAF", 11007, 0, {'p', 0, 0, 0}, "Defense Secretary"},  // 国防長官
    {"\x8D\x91\x96\x68\x92\xB7\x8A\xAF", 11007, 0, {'p', 0, 0, 0}, "Defence Secretary"},  // 国防長官
    {"\x96\x68\x89\x71\x92\xB7\x8A\xAF", 11007, 0, {'p', 0, 0, 0}, "Defense Secretary"},  // 防衛長官
    {"\x96\x68\x89\x71\x92\xB7\x8A\xAF", 11007, 0, {'p', 0, 0, 0}, "Defence Secretary"},  // 防衛長官
    {"\x8D\x91\x96\xB1\x92\xB7\x8A\xAF", 11007, 0, {'p', 0, 0, 0}, "Secretary of State"},  // 国務長官
    {"\x91\xE5\x91\xA0\x91\xE5\x90\x62", 11007, 0, {'p', 0, 0, 0}, "Finance Minister"},  // 大蔵大臣
    {"\x8A\x4F\x96\xB1\x91\xE5\x90\x62", 11007, 0, {'p', 0, 0, 0}, "Foreign Minister"},  // 外務大臣
    {"\x8F\xAB\x8C\x52", 11007, 0, {'p', 0, 0, 0}, "General"},  // 将軍
    {"\x89\xA4", 11007, 0, {'p', 0, 0, 0}, "King"},  // 王
    {"\x89\xA4", 11007, 0, {'p', 0, 0, 0}, "Tycoon"},  // 王
    {"\x8D\x91\x89\xA4", 11007, 0, {'p', 0, 0, 0}, "King"},  // 国王
    {"\x8F\x97\x89\xA4", 11007, 0, {'p', 0, 0, 0}, "Queen"},  // 女王
    {"\x89\xA4\x8E\x71", 11007, 0, {'p', 0, 0, 0}, "Prince"},  // 王子
    {"\x93\x61\x89\xBA", 11007, 0, {'p', 0, 0, 0}, "His Imperial Highness"},  // 殿下
    {"\x93\x61\x89\xBA", 11007, 0, {'p', 0, 0, 0}, "Her Imperial Highness"},  // 殿下
    {"\x8D\x63\x91\xBE\x8E\x71", 11007, 0, {'p', 0, 0, 0}, "Prince"},  // 皇太子
    {"\x8D\x63\x91\xBE\x8E\x71\x94\xDC", 11007, 0, {'p', 0, 0, 0}, "Princess"},  // 皇太子妃
    {"\x89\xA4\x8F\x97", 11007, 0, {'p', 0, 0, 0}, "Princess"},  // 王女
    {"\x96\x40\x89\xA4", 11007, 0, {'p', 0, 0, 0}, "Pope"},  // 法王
    {"\x91\xE5\x93\x9D\x97\xCC", 11007, 0, {'p', 0, 0, 0}, "President"},  // 大統領
    {"\x8E\xD0\x92\xB7", 11007, 0, {'p', 0, 0, 0}, "President"},  // 社長
    {"\x8E\xF1\x91\x8A", 11007, 0, {'p', 0, 0, 0}, "Prime Minister"},  // 首相
    {"\x91\x8D\x97\x9D\x91\xE5\x90\x62", 11007, 0, {'p', 0, 0, 0}, "Prime Minister"},  // 総理大臣
    {"\x8F\xE3\x89\x40\x8B\x63\x88\xF5", 11007, 0, {'p', 0, 0, 0}, "Sen."},  // 上院議員
    {"\x8B\x63\x88\xF5", 11007, 0, {'p', 0, 0, 0}, "Representative"},  // 議員
    {"\x8B\x63\x88\xF5", 11007, 0, {'p', 0, 0, 0}, "Councilor"},  // 議員
    {"\x8B\xA8", 11007, 0, {'p', 0, 0, 0}, "Sir"},  // 卿
    {"\x97\x6C", 11008, 0, {'n', 0, 0, 0}, ""},  // 様
    {"\x97\x6C", 11008, 0, {'p', 0, 0, 0}, "Mr."},  // 様
    {"\x97\x6C", 11008, 0, {'p', 0, 0, 0}, "Ms."},  // 様
    {"\x97\x6C", 11008, 0, {'p', 0, 0, 0}, "Mrs."},  // 様
    {"\x97\x6C", 11008, 0, {'p', 0, 0, 0}, "Miss"},  // 様
    {"\x8E\x81", 11008, 0, {'p', 0, 0, 0}, ""},  // 氏
    {"\x8E\x81", 11008, 0, {'p', 0, 0, 0}, "Mr."},  // 氏
    {"\x8E\x81", 11008, 0, {'p', 0, 0, 0}, "Ms."},  // 氏
    {"\x8E\x81", 11008, 0, {'p', 0, 0, 0}, "Mrs."},  // 氏
    {"\x8E\x81", 11008, 0, {'p', 0, 0, 0}, "Miss"},  // 氏
    {"\x93\x61", 11008, 0, {'p', 0, 0, 0}, ""},  // 殿
    {"\x93\x61", 11008, 0, {'p', 0, 0, 0}, "Mr."},  // 殿
    {"\x93\x61", 11008, 0, {'p', 0, 0, 0}, "Ms."},  // 殿
    {"\x93\x61", 11008, 0, {'p', 0, 0, 0}, "Mrs."},  // 殿
    {"\x93\x61", 11008, 0, {'p', 0, 0, 0}, "Miss"},  // 殿
    {"\x8C\x4E", 11008, 0, {'p', 0, 0, 0}, ""},  // 君
    {"\x8C\x4E", 11008, 0, {'p', 0, 0, 0}, "Mr."},  // 君
    {"\x8C\x4E", 11008, 0, {'p', 0, 0, 0}, "Ms."},  // 君
    {"\x8C\x4E", 11008, 0, {'p', 0, 0, 0}, "Mrs."},  // 君
    {"\x8C\x4E", 11008, 0, {'p', 0, 0, 0}, "Miss"},  // 君
    {"\x82\xB3\x82\xF1", 11008, 0, {'p', 0, 0, 0}, ""},  // さん
    {"\x82\xB3\x82\xF1", 11008, 0, {'p', 0, 0, 0}, "Mr."},  // さん
    {"\x82\xB3\x82\xF1", 11008, 0, {'p', 0, 0, 0}, "Ms."},  // さん
    {"\x82\xB3\x82\xF1", 11008, 0, {'p', 0, 0, 0}, "Mrs."},  // さん
    {"\x82\xB3\x82\xF1", 11008, 0, {'p', 0, 0, 0}, "Miss"},  // さん
    {"\x82\xBF\x82\xE1\x82\xF1", 11008, 0, {'p', 0, 0, 0}, ""},  // ちゃん
    {"\x82\xAD\x82\xF1", 11008, 0, {'p', 0, 0, 0}, ""},  // くん
    {"\x83\x4E\x83\x93", 11008, 0, {'p', 0, 0, 0}, ""},  // クン
    {"\x8F\xAD\x94\x4E", 11008, 0, {'p', 0, 0, 0}, ""},  // 少年
    {"\x90\xC2\x94\x4E", 11008, 0, {'p', 0, 0, 0}, ""},  // 青年
    {"\x8F\xEC", 11008, 0, {'p', 0, 0, 0}, "Miss"},  // 嬢
    {"\x82\xA8\x82\xB6\x82\xB3\x82\xF1", 11008, 0, {'p', 0, 0, 0}, "Uncle"},  // おじさん
    {"\x8F\x66\x95\x83\x82\xB3\x82\xF1", 11008, 0, {'p', 0, 0, 0}, "Uncle"},  // 叔父さん
    {"\x82\xA8\x82\xCE\x82\xB3\x82\xF1", 11008, 0, {'p', 0, 0, 0}, "Aunt"},  // おばさん
    {"\x8F\x66\x95\xEA\x82\xB3\x82\xF1", 11008, 0, {'p', 0, 0, 0}, "Aunt"},  // 叔母さん
    {"\x8C\xCC", 11010, 0, {0, 0, 0, 0}, "late"},  // 故
    {"\x83\x54\x83\x75", 11010, 0, {0, 0, 0, 0}, "sub"},  // サブ
    {"\x8B\x8C", 11010, 0, {0, 0, 0, 0}, "Former"},  // 旧
    {"\x91\x4F", 11010, 0, {0, 0, 0, 0}, "Former"},  // 前
    {"\x8C\xB3", 11010, 0, {0, 0, 0, 0}, "Former"},  // 元
    {"\x91\x4F\x95\x9B", 11010, 0, {0, 0, 0, 0}, "Former Vice"},  // 前副
    {"\x8C\xB3\x95\x9B", 11010, 0, {0, 0, 0, 0}, "Former Vice"},  // 元副
    {"\x95\x9B", 11010, 0, {0, 0, 0, 0}, "Vice"},  // 副
};

// Each row holds the action or nullptr, the result item, and the kinds it consumes from left to
// right; actions count those from 1. The position of a row is its rule number, so inserting one
// shifts the numbers after it, including those passed to ExprNameAction. Kinds chain the rows
// together. For 田中元社長, rule 17 joins 元 and 社長 into 235, "Former President"; rule 5 turns the
// family name into 234; rule 1 joins both into 20005. No row consumes 20005 or 20004, so in this
// table they are final: persons and addresses.
std::vector<ExprRuleRow> Rules()
{
    // An address climbs the same way. For 国道1号, rule 149 takes 229, 10008 and 232 and gives kind
    // 240, "Route 1", which rule 36 turns into 20004 with feature 113. For place names the kinds
    // keep the levels apart: 259 and 262 feed 252, and 252 feeds 241, the large part that rules 37
    // to 39 put before a smaller one. Rules 141 to 145 let a unit such as 番 serve as a separator,
    // by way of 268 and 224, so number rules written with 224 also match 1番2号.
    return {
        {ExprNameAction(0), T(20005, 0, {0, 0, 0xFF, 0}, kExprTextUnset, nullptr), {11010, 234, 11007}},  // R3.0
        {ExprNameAction(1), T(20005, 0, {0, 0, 0xFF, 0}, kExprTextUnset, nullptr), {234, 235}},  // R3.1
        {ExprNameAction(2), T(20005, 0, {0, 0, 0xFF, 0}, kExprTextUnset, kExprWordsUnset), {234, 11006}},  // R3.2
        {ExprNameAction(3), T(20005, 0, {0, 0, 0xFF, 0}, kExprTextUnset, nullptr), {11005, 11000}},  // R3.3
        {nullptr, T(234, 0, {0, 0, 0, 0}, kExprTextUnset, kExprWordsUnset), {236}},  // R3.4
        {nullptr, T(234, 0, {0, 0, 0, 0}, kExprTextUnset, kExprWordsUnset), {11000}},  // R3.5
        {ExprNameAction(6), T(234, 0, {0, 0, 0, 0}, kExprTextUnset, kExprWordsUnset), {11002}},  // R3.6
        {nullptr, T(234, 0, {0, 0, 0, 0}, kExprTextUnset, kExprWordsUnset), {11001}},  // R3.7
        {ExprNameAction(8), T(234, 0, {0, 0, 0, 0}, kExprTextUnset, kExprWordsUnset), {11003}},  // R3.8
        {nullptr, T(20005, 0, {0, 0, 0, 0}, kExprTextUnset, kExprWordsUnset), {236}},  // R3.9
        {ExprNameAction(10), T(236, 0, {0, 0, 0, 0}, kExprTextUnset, kExprWordsUnset), {11000, 11001}},  // R3.10
        {ExprNameAction(11), T(236, 0, {0, 0, 0, 0}, kExprTextUnset, kExprWordsUnset), {11000, 205, 11001}},  // R3.11
        {ExprNameAction(12), T(236, 0, {0, 0, 0, 0}, kExprTextUnset, kExprWordsUnset), {11000, 205, 11000}},  // R3.12
        {ExprNameAction(13), T(236, 0, {0, 0, 0, 0}, kExprTextUnset, nullptr), {11002, 11001}},  // R3.13
        {ExprNameAction(14), T(236, 0, {0, 0, 0, 0}, kExprTextUnset, nullptr), {11000, 11003}},  // R3.14
        {nullptr, T(20005, 0, {0, 0, 0, 0}, kExprTextUnset, nullptr), {11000}},  // R3.15
        {nullptr, T(20005, 0, {0, 0, 0, 0}, kExprTextUnset, nullptr), {11001}},  // R3.16
        {ExprNameAction(17), T(235, 0, {0xFF, 0, 0xFF, 0}, kExprTextUnset, nullptr), {11010, 11007}},  // R3.17
        {nullptr, T(11006, 0, {0xFF, 0, 0xFF, 0}, kExprTextUnset, nullptr), {11007}},  // R3.18
        {nullptr, T(11006, 0, {0xFF, 0, 0xFF, 0}, kExprTextUnset, nullptr), {11008}},  // R3.19
        {nullptr, T(11006, 0, {0xFF, 0, 0xFF, 0}, kExprTextUnset, nullptr), {11009}},  // R3.20
        {nullptr, T(11005, 0, {0xFF, 0, 0xFF, 0}, kExprTextUnset, nullptr), {206}},  // R3.21
        {nullptr, T(237, 0, {0, 0, 0, 0}, kExprTextUnset, nullptr), {211, 11004}},  // R3.22
        {nullptr, T(237, 0, {0, 0, 0, 0}, kExprTextUnset, nullptr), {11004, 207}},  // R3.23
        {nullptr, T(237, 0, {0, 0, 0, 0}, kExprTextUnset, nullptr), {11004, 210}},  // R3.24
        {nullptr, T(207, 0, {'n', 0, 0, 0}, "Inc.", nullptr), {208}},  // R3.25
        {nullptr, T(207, 0, {'n', 0, 0, 0}, "K.K.", nullptr), {208}},  // R3.26
        {nullptr, T(207, 0, {'n', 0, 0, 0}, "Co.", nullptr), {208}},  // R3.27
        {nullptr, T(207, 0, {'n', 0, 0, 0}, "Corp.", nullptr), {208}},  // R3.28
        {nullptr, T(207, 0, {'n', 0, 0, 0}, "Corporation", nullptr), {209}},  // R3.29
        {nullptr, T(207, 0, {'n', 0, 0, 0}, "Limited", nullptr), {209}},  // R3.30
        {nullptr, T(207, 0, {'n', 0, 0, 0}, "Ltd.", nullptr), {209}},  // R3.31
        {nullptr, T(11000, 0, {0, 0, 0, 0}, kExprTextUnset, nullptr), {11028}},  // R3.32
        {nullptr, T(11001, 0, {0, 0, 0, 0}, kExprTextUnset, nullptr), {11028}},  // R3.33
        {ExprNameAction(34), T(20004, -1, {0, 0, 0, 0}, kExprTextUnset, nullptr), {238}},  // R3.34
        {nullptr, T(20004, 117, {0, 0, 0, 0}, kExprTextUnset, nullptr), {239}},  // R3.35
        {nullptr, T(20004, 113, {0, 0, 0, 0}, kExprTextUnset, nullptr), {240}},  // R3.36
        {ExprNameAction(37), T(238, 0, {0, 0, 0, 0}, kExprTextUnset, nullptr), {241, 242}},  // R3.37
        {ExprNameAction(38), T(238, 0, {0, 0, 0, 0}, kExprTextUnset, nullptr), {241, 243}},  // R3.38
        {ExprNameAction(39), T(238, 0, {0, 0, 0, 0}, kExprTextUnset, nullptr), {241, 244}},  // R3.39
        {nullptr, T(238, 0, {0, 0, 0, 0}, kExprTextUnset, nullptr), {242}},  // R3.40
        {nullptr, T(238, 0, {0, 0, 0, 0}, kExprTextUnset, nullptr), {243}},  // R3.41
        {nullptr, T(238, 0, {0, 0, 0, 0}, kExprTextUnset, nullptr), {244}},  // R3.42
        {nullptr, T(238, 0, {0, 0, 0, 0}, kExprTextUnset, nullptr), {245}},  // R3.43
        {nullptr, T(238, 0, {0, 0, 0, 0}, kExprTextUnset, nullptr), {246}},  // R3.44
        {nullptr, T(238, 0, {0, 0, 0, 0}, kExprTextUnset, nullptr), {9009}},  // R3.45
        {ExprNameAction(46), T(238, 0, {0, 0, 0, 0}, kExprTextUnset, nullptr), {241, 247, 248}},  // R3.46
        {ExprNameAction(47), T(238, 0, {0, 0, 0, 0}, kExprTextUnset, nullptr), {241, 248}},  // R3.47
        {ExprNameAction(48), T(238, 0, {0, 0, 0, 0}, kExprTextUnset, nullptr), {247, 248}},  // R3.48
        {nullptr, T(238, 0, {0, 0, 0, 0}, kExprTextUnset, nullptr), {248}},  // R3.49
        {ExprNameAction(50), T(238, 0, {0, 0, 0, 0}, kExprTextUnset, nullptr), {241, 249}},  // R3.50
        {nullptr, T(238, 0, {0, 0, 0, 0}, kExprTextUnset, nullptr), {249}},  // R3.51
        {ExprNameAction(52), T(238, 0, {0, 0, 0, 0}, kExprTextUnset, nullptr), {241, 250}},  // R3.52
        {nullptr, T(238, 0, {0, 0, 0, 0}, kExprTextUnset, nullptr), {251}},  // R3.53
        {nullptr, T(238, 0, {0, 0, 0, 0}, kExprTextUnset, nullptr), {252}},  // R3.54
        {ExprNameAction(55), T(253, 0, {0, 0, 0, 0}, kExprTextUnset, nullptr), {247, 9008}},  // R3.55
        {ExprNameAction(56), T(254, 0, {0, 0, 0, 0}, kExprTextUnset, nullptr), {255, 9008}},  // R3.56
        {ExprNameAction(57), T(256, 0, {0, 0, 0, 0}, kExprTextUnset, nullptr), {11025, 9008}},  // R3.57
        {ExprNameAction(58), T(246, 0, {0, 0, 0, 0}, kExprTextUnset, nullptr), {257, 9008}},  // R3.58
        {ExprNameAction(59), T(245, 0, {0, 0, 0, 0}, kExprTextUnset, nullptr), {258, 9008}},  // R3.59
        {ExprNameAction(60), T(245, 0, {0, 0, 0, 0}, kExprTextUnset, nullptr), {258, 246}},  // R3.60
        {ExprNameAction(61), T(244, 0, {0, 0, 0, 0}, kExprTextUnset, nullptr), {11025, 245}},  // R3.61
        {ExprNameAction(62), T(244, 0, {0, 0, 0, 0}, kExprTextUnset, nullptr), {11025, 246}},  // R3.62
        {ExprNameAction(63), T(244, 0, {0, 0, 0, 0}, kExprTextUnset, nullptr), {11025, 256}},  // R3.63
        {nullptr, T(244, 0, {0, 0, 0, 0}, kExprTextUnset, nullptr), {256}},  // R3.64
        {ExprNameAction(65), T(243, 0, {0, 0, 0, 0}, kExprTextUnset, nullptr), {255, 245}},  // R3.65
        {ExprNameAction(66), T(243, 0, {0, 0, 0, 0}, kExprTextUnset, nullptr), {255, 246}},  // R3.66
        {ExprNameAction(67), T(243, 0, {0, 0, 0, 0}, kExprTextUnset, nullptr), {255, 256}},  // R3.67
        {nullptr, T(243, 0, {0, 0, 0, 0}, kExprTextUnset, nullptr), {254}},  // R3.68
        {ExprNameAction(69), T(242, 0, {0, 0, 0, 0}, kExprTextUnset, nullptr), {247, 243}},  // R3.69
        {ExprNameAction(70), T(242, 0, {0, 0, 0, 0}, kExprTextUnset, nullptr), {247, 245}},  // R3.70
        {ExprNameAction(71), T(242, 0, {0, 0, 0, 0}, kExprTextUnset, nullptr), {247, 246}},  // R3.71
        {ExprNameAction(72), T(242, 0, {0, 0, 0, 0}, kExprTextUnset, nullptr), {247, 256}},  // R3.72
        {nullptr, T(242, 0, {0, 0, 0, 0}, kExprTextUnset, nullptr), {253}},  // R3.73
        {nullptr, T(241, 0, {0, 0, 0, 0}, kExprTextUnset, nullptr), {252}},  // R3.74
        {nullptr, T(241, 0, {0, 0, 0, 0}, kExprTextUnset, nullptr), {251}},  // R3.75
        {ExprNameAction(76), T(241, 0, {0, 0, 0, 0}, kExprTextUnset, nullptr), {212, 252}},  // R3.76
        {ExprNameAction(77), T(241, 0, {0, 0, 0, 0}, kExprTextUnset, nullptr), {212, 251}},  // R3.77
        {ExprNameAction(78), T(251, 0, {0, 0, 0, 0}, kExprTextUnset, nullptr), {259, 260, 261}},  // R3.78
        {ExprNameAction(79), T(251, 0, {0, 0, 0, 0}, kExprTextUnset, nullptr), {262, 263}},  // R3.79
        {ExprNameAction(80), T(251, 0, {0, 0, 0, 0}, kExprTextUnset, nullptr), {252, 264}},  // R3.80
        {ExprNameAction(81), T(251, 0, {0, 0, 0, 0}, kExprTextUnset, nullptr), {252, 260}},  // R3.81
        {ExprNameAction(82), T(251, 0, {0, 0, 0, 0}, kExprTextUnset, nullptr), {260, 261}},  // R3.82
        {nullptr, T(251, 0, {0, 0, 0, 0}, kExprTextUnset, nullptr), {260}},  // R3.83
        {nullptr, T(251, 0, {0, 0, 0, 0}, kExprTextUnset, nullptr), {261}},  // R3.84
        {nullptr, T(251, 0, {0, 0, 0, 0}, kExprTextUnset, nullptr), {263}},  // R3.85
        {nullptr, T(251, 0, {0, 0, 0, 0}, kExprTextUnset, nullptr), {264}},  // R3.86
        {nullptr, T(252, 0, {0, 0, 0, 0}, kExprTextUnset, nullptr), {259}},  // R3.87
        {nullptr, T(252, 0, {0, 0, 0, 0}, kExprTextUnset, nullptr), {262}},  // R3.88
        {nullptr, T(259, 0, {0, 0, 0, 0}, kExprTextUnset, nullptr), {265}},  // R3.89
        {nullptr, T(259, 0, {0, 0, 0, 0}, kExprTextUnset, nullptr), {266}},  // R3.90
        {nullptr, T(259, 0, {0, 0, 0, 0}, kExprTextUnset, nullptr), {267}},  // R3.91
        {ExprNameAction(92), T(265, 0, {0, 0, 0, 0}, kExprTextUnset, nullptr), {11016, 213}},  // R3.92
        {nullptr, T(265, 0, {0, 0, 0, 0}, kExprTextUnset, nullptr), {11016}},  // R3.93
        {ExprNameAction(94), T(266, 0, {0, 0, 0, 0}, kExprTextUnset, nullptr), {11015, 216}},  // R3.94
        {nullptr, T(266, 0, {0, 0, 0, 0}, kExprTextUnset, nullptr), {11015}},  // R3.95
        {ExprNameAction(96), T(262, 0, {0, 0, 0, 0}, kExprTextUnset, nullptr), {11013, 215}},  // R3.96
        {nullptr, T(262, 0, {0, 0, 0, 0}, kExprTextUnset, nullptr), {11013}},  // R3.97
        {ExprNameAction(98), T(267, 0, {0, 0, 0, 0}, kExprTextUnset, nullptr), {11014, 217}},  // R3.98
        {ExprNameAction(99), T(260, 0, {0, 0, 0, 0}, kExprTextUnset, nullptr), {11017, 9005}},  // R3.99
        {nullptr, T(260, 0, {0, 0, 0, 0}, kExprTextUnset, nullptr), {11017}},  // R3.100
        {ExprNameAction(101), T(264, 0, {0, 0, 0, 0}, kExprTextUnset, nullptr), {11019, 9004}},  // R3.101
        {nullptr, T(264, 0, {0, 0, 0, 0}, kExprTextUnset, nullptr), {11019}},  // R3.102
        {ExprNameAction(103), T(261, 0, {0, 0, 0, 0}, kExprTextUnset, nullptr), {11020, 9006}},  // R3.103
        {nullptr, T(261, 0, {0, 0, 0, 0}, kExprTextUnset, nullptr), {11020}},  // R3.104
        {ExprNameAction(105), T(263, 0, {0, 0, 0, 0}, kExprTextUnset, nullptr), {11018, 9006}},  // R3.105
        {nullptr, T(263, 0, {0, 0, 0, 0}, kExprTextUnset, nullptr), {11018}},  // R3.106
        {ExprNameAction(107), T(247, 0, {0, 0, 0, 0}, kExprTextUnset, nullptr), {11021, 9007}},  // R3.107
        {ExprNameAction(108), T(247, 0, {0, 0, 0, 0}, kExprTextUnset, nullptr), {11025, 9007}},  // R3.108
        {nullptr, T(247, 0, {0, 0, 0, 0}, kExprTextUnset, nullptr), {11021}},  // R3.109
        {ExprNameAction(110), T(249, 0, {0, 0, 0, 0}, kExprTextUnset, nullptr), {247, 258, 257}},  // R3.110
        {ExprNameAction(111), T(249, 0, {0, 0, 0, 0}, kExprTextUnset, nullptr), {247, 257}},  // R3.111
        {ExprNameAction(112), T(249, 0, {0, 0, 0, 0}, kExprTextUnset, nullptr), {247, 11025}},  // R3.112
        {nullptr, T(249, 0, {0, 0, 0, 0}, kExprTextUnset, nullptr), {247}},  // R3.113
        {ExprNameAction(114), T(255, 0, {0, 0, 0, 0}, kExprTextUnset, nullptr), {11023, 214}},  // R3.114
        {ExprNameAction(115), T(255, 0, {0, 0, 0, 0}, kExprTextUnset, nullptr), {11025, 214}},  // R3.115
        {nullptr, T(255, 0, {0, 0, 0, 0}, kExprTextUnset, nullptr), {11023}},  // R3.116
        {ExprNameAction(117), T(248, 0, {0, 0, 0, 0}, kExprTextUnset, nullptr), {255, 258, 257}},  // R3.117
        {ExprNameAction(118), T(248, 0, {0, 0, 0, 0}, kExprTextUnset, nullptr), {255, 257}},  // R3.118
        {ExprNameAction(119), T(248, 0, {0, 0, 0, 0}, kExprTextUnset, nullptr), {255, 11025}},  // R3.119
        {nullptr, T(248, 0, {0, 0, 0, 0}, kExprTextUnset, nullptr), {255}},  // R3.120
        {ExprNameAction(121), T(250, 0, {0, 0, 0, 0}, kExprTextUnset, nullptr), {11025, 258}},  // R3.121
        {ExprNameAction(122), T(250, 0, {0, 0, 0, 0}, kExprTextUnset, nullptr), {11025, 257}},  // R3.122
        {ExprNameAction(123), T(250, 0, {0, 0, 0, 0}, kExprTextUnset, nullptr), {11025, 11025}},  // R3.123
        {nullptr, T(250, 0, {0, 0, 0, 0}, kExprTextUnset, nullptr), {11025}},  // R3.124
        {ExprNameAction(125), T(258, 0, {0, 0, 0, 0}, kExprTextUnset, nullptr), {218, 11027}},  // R3.125
        {ExprNameAction(126), T(258, 0, {0, 0, 0, 0}, kExprTextUnset, nullptr), {218, 11025}},  // R3.126
        {nullptr, T(258, 0, {0, 0, 0, 0}, kExprTextUnset, nullptr), {11027}},  // R3.127
        {ExprNameAction(128), T(257, 0, {0, 0, 0, 0}, kExprTextUnset, nullptr), {219, 11026}},  // R3.128
        {ExprNameAction(129), T(257, 0, {0, 0, 0, 0}, kExprTextUnset, nullptr), {219, 11025}},  // R3.129
        {nullptr, T(257, 0, {0, 0, 0, 0}, kExprTextUnset, nullptr), {11026}},  // R3.130
        {ExprNameAction(131), T(9009, 0, {0, 0, 0, 0}, kExprTextUnset, nullptr), {10008, 224, 10008, 224, 10008, 224, 10008, 223}},  // R3.131
        {ExprNameAction(132), T(9009, 0, {0, 0, 0, 0}, kExprTextUnset, nullptr), {10008, 224, 10008, 224, 10008, 224, 10008}},  // R3.132
        {ExprNameAction(133), T(9009, 0, {0, 0, 0, 0}, kExprTextUnset, nullptr), {10008, 224, 10008, 224, 10008, 223}},  // R3.133
        {ExprNameAction(134), T(9009, 0, {0, 0, 0, 0}, kExprTextUnset, nullptr), {10008, 224, 10008, 224, 10008}},  // R3.134
        {ExprNameAction(135), T(9009, 0, {0, 0, 0, 0}, kExprTextUnset, nullptr), {10008, 224, 10008, 268}},  // R3.135
        {ExprNameAction(136), T(9008, 0, {0, 0, 0, 0}, kExprTextUnset, nullptr), {10008, 224, 10008, 268}},  // R3.136
        {ExprNameAction(137), T(9009, 0, {0, 0, 0, 0}, kExprTextUnset, nullptr), {10008, 224, 10008}},  // R3.137
        {ExprNameAction(138), T(9009, 0, {0, 0, 0, 0}, kExprTextUnset, nullptr), {10008, 220}},  // R3.138
        {ExprNameAction(139), T(9009, 0, {0, 0, 0, 0}, kExprTextUnset, nullptr), {10008, 221}},  // R3.139
        {ExprNameAction(140), T(9009, 0, {0, 0, 0, 0}, kExprTextUnset, nullptr), {10008, 220, 10012}},  // R3.140
        {nullptr, T(224, -1, {0, 0, 0, 0}, nullptr, nullptr), {268}},  // R3.141
        {nullptr, T(268, -1, {0, 0, 0, 0}, nullptr, nullptr), {220}},  // R3.142
        {nullptr, T(268, -1, {0, 0, 0, 0}, nullptr, nullptr), {221}},  // R3.143
        {nullptr, T(268, -1, {0, 0, 0, 0}, nullptr, nullptr), {222}},  // R3.144
        {nullptr, T(268, -1, {0, 0, 0, 0}, nullptr, nullptr), {223}},  // R3.145
        {nullptr, T(9008, 0, {0, 0, 0, 0}, kExprTextUnset, nullptr), {10008}},  // R3.146
        {nullptr, T(9008, 0, {0, 0, 0, 0}, kExprTextUnset, nullptr), {10012}},  // R3.147
        {nullptr, T(9008, 0, {0, 0, 0, 0}, kExprTextUnset, nullptr), {9009}},  // R3.148
        {ExprNameAction(149), T(240, 0, {0, 0, 0, 0}, kExprTextUnset, nullptr), {229, 10008, 232}},  // R3.149
        {ExprNameAction(150), T(240, 0, {0, 0, 0, 0}, kExprTextUnset, nullptr), {269, 270}},  // R3.150
        {ExprNameAction(151), T(240, 0, {0, 0, 0, 0}, kExprTextUnset, nullptr), {269, 230}},  // R3.151
        {nullptr, T(270, 0, {'n', 0, 0, 0}, "Building", nullptr), {227}},  // R3.152
        {nullptr, T(271, 0, {0, 0, 0, 0}, kExprTextUnset, nullptr), {252}},  // R3.153
        {ExprNameAction(154), T(272, 0, {0, 0, 0, 0}, kExprTextUnset, nullptr), {233, 231}},  // R3.154
        {ExprNameAction(155), T(272, 0, {0, 0, 0, 0}, kExprTextUnset, nullptr), {252, 231}},  // R3.155
        {nullptr, T(272, 0, {0, 0, 0, 0}, kExprTextUnset, nullptr), {233}},  // R3.156
        {nullptr, T(273, 0, {0, 0, 0, 0}, kExprTextUnset, nullptr), {271}},  // R3.157
        {nullptr, T(273, 0, {0, 0, 0, 0}, kExprTextUnset, nullptr), {272}},  // R3.158
        {ExprNameAction(159), T(239, 112, {0, 0, 0, 0}, kExprTextUnset, nullptr), {225, 273}},  // R3.159
        {ExprNameAction(160), T(239, 112, {0, 0, 0, 0}, kExprTextUnset, nullptr), {273, 225, 226}},  // R3.160
        {nullptr, T(239, 112, {0, 0, 0, 0}, kExprTextUnset, nullptr), {272}},  // R3.161
        {nullptr, T(269, 0, {0, 0, 0, 0}, kExprTextUnset, nullptr), {11013}},  // R3.162
        {nullptr, T(269, 0, {0, 0, 0, 0}, kExprTextUnset, nullptr), {11014}},  // R3.163
        {nullptr, T(269, 0, {0, 0, 0, 0}, kExprTextUnset, nullptr), {11015}},  // R3.164
        {nullptr, T(269, 0, {0, 0, 0, 0}, kExprTextUnset, nullptr), {11016}},  // R3.165
        {nullptr, T(269, 0, {0, 0, 0, 0}, kExprTextUnset, nullptr), {11017}},  // R3.166
        {nullptr, T(269, 0, {0, 0, 0, 0}, kExprTextUnset, nullptr), {11019}},  // R3.167
        {nullptr, T(269, 0, {0, 0, 0, 0}, kExprTextUnset, nullptr), {11020}},  // R3.168
        {nullptr, T(269, 0, {0, 0, 0, 0}, kExprTextUnset, nullptr), {11021}},  // R3.169
        {nullptr, T(269, 0, {0, 0, 0, 0}, kExprTextUnset, nullptr), {11023}},  // R3.170
        {nullptr, T(269, 0, {0, 0, 0, 0}, kExprTextUnset, nullptr), {11027}},  // R3.171
        {nullptr, T(269, 0, {0, 0, 0, 0}, kExprTextUnset, nullptr), {11026}},  // R3.172
        {nullptr, T(269, 0, {0, 0, 0, 0}, kExprTextUnset, nullptr), {11001}},  // R3.173
    };
}

}  // namespace

// Gives access to the one shared table of names and addresses. The reference is not const, so a
// change made through it is seen by every other caller.
ExprRuleTable& ExprBuiltinTable3()
{
    // The lambda is called at once and its result initialises the static, so the table is built on
    // the first call and reused afterwards. The language guarantees that concurrent first calls
    // build it once. If building throws, the static stays uninitialised and the next call tries
    // again.
    static ExprRuleTable table = [] {
        // Copies the rows in their stored order. The row texts are string literals, so they
        // outlive this temporary vector.
        const std::vector<ExprLexRow> lexicon(std::begin(kLexicon), std::end(kLexicon));
        // Held in a named local so that its data stays valid during the build; Rules returns a new
        // vector on each call. The action pointers are looked up at this moment, through
        // ExprNameAction.
        const std::vector<ExprRuleRow> rules = Rules();
        // Both arrays are passed as a pointer with a count taken from the vector, so adding a row
        // needs no size changed elsewhere. The vectors are destroyed when the lambda returns, so
        // the finished table must not point into them.
        return BuildExprRuleTable(lexicon.data(), lexicon.size(), rules.data(), rules.size());
    }();
    // The static lives until the program ends, so callers may keep the reference and do not own
    // the table.
    return table;
}
