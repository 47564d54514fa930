/*
 * Turns a request into search criteria and tests records against its filters; several communities
 * don't go into the criteria but are tried code by code.
 */
#include "street_request.h"

SearchCriteria CriteriaOf(const StreetRequest& request, const char* query)
{
    const char* community = request.communities.size() == 1 ? request.communities.front().c_str() : "";
    return {query, request.type_index, request.direction.c_str(), community};
}

bool InChosenCommunity(const StreetRequest& request, const StreetRecord& record)
{
    if (request.communities.empty())
        return true;
    for (const std::string& code : request.communities) {
        if (InCommunity(record.community, code.c_str()))
            return true;
    }
    return false;
}

bool PassesRequestFilters(const StreetRequest& request, const StreetRecord& record)
{
    // One chosen community is tested in both halves; with two or more, the criteria's is empty and
    // only the first half tests them.
    return InChosenCommunity(request, record) && StreetMatches(record, WithoutName(CriteriaOf(request, "")));
}
