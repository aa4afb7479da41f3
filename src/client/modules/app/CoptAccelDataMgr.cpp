/*
 * Looks up user shortcuts by command id in a map that stays empty, so lookups answer an empty
 * text.
 */
#include "modules/app/CoptAccelDataMgr.h"

int CoptAccelDataMgr::Init()
{
    m_bInit = true;
    return 0;
}

int CoptAccelDataMgr::LoadUserAccel()
{
    m_user.clear();
    return 0;
}

std::string CoptAccelDataMgr::GetUserAccel(unsigned id) const
{
    auto it = m_user.find(id);
    return it == m_user.end() ? std::string() : it->second;
}
