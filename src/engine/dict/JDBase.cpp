/*
 * Queues the hits of a search and builds the default visiting searches on the pull-style finders.
 * The visiting loops own each record for one turn, so it dies right after visit returns.
 */
#include "dict/JDBase.h"

void JDQuery::SetKey(std::string key, int32_t options)
{
    key_ = std::move(key);
    if (options >= 0)
        options_ = options;
    // Old hits stay listed until TakeRestart or Restart clears them.
    restart_ = true;
}

void JDQuery::Restart()
{
    ClearHits();
    restart_ = true;
}

void JDQuery::AddHit(std::unique_ptr<JDRecord> record, int32_t value)
{
    hits_.emplace_back(std::move(record), value);
}

std::unique_ptr<JDRecord> JDQuery::PopHit()
{
    // Emptying the list here also returns next_ to 0, so further calls give null until new hits
    // are added.
    if (next_ >= hits_.size()) {
        ClearHits();
        return nullptr;
    }
    auto [record, value] = std::move(hits_[next_++]);
    lastHitValue_ = value;
    return std::move(record);
}

bool JDQuery::TakeRestart()
{
    if (!restart_)
        return false;
    restart_ = false;
    ClearHits();
    return true;
}

bool JDBase::VisitExact(const std::string& key, JDRecord&, JDHitVisit visit)
{
    JDQuery query(key, 0);
    while (std::unique_ptr<JDRecord> hit = FindExact(query)) {
        if (!visit(*hit, query.LastHitValue()))
            return false;
    }
    return true;
}

bool JDBase::VisitPrefixes(const std::string& key, int32_t options, JDRecord&, JDHitVisit visit, JDHeldRecords*)
{
    JDQuery query(key, options);
    while (std::unique_ptr<JDRecord> hit = FindPrefixes(query)) {
        if (!visit(*hit, query.LastHitValue()))
            return false;
    }
    return true;
}
