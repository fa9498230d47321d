#pragma once
#include "platform/cloud/CloudTypes.h"

#include <cmath>
#include <cstdint>
#include <string>

// A player's entry on a board. Scores are whole numbers; one stored as a fraction reads truncated.
struct LBScoreData {
    std::string UserDataDocumentId;
    int64_t Score = 0;
    int64_t position = 0; // 1 = first, where the read said; 0 when it did not

    static int64_t scoreOf(const nlohmann::json& v) {
        if (v.is_number_integer()) return v.get<int64_t>();
        if (v.is_number()) {
            const double d = v.get<double>();
            return std::isfinite(d) && d > -9.2e18 && d < 9.2e18 ? int64_t(d) : 0;
        }
        return 0;
    }
    static LBScoreData FromFields(const std::string& id, const nlohmann::json& fields) {
        LBScoreData d;
        d.UserDataDocumentId = fields.contains("UserDataDocumentId") && fields["UserDataDocumentId"].is_string()
                                   ? fields["UserDataDocumentId"].get<std::string>()
                                   : id;
        if (fields.contains("Score")) d.Score = scoreOf(fields["Score"]);
        return d;
    }
    static LBScoreData FromSnapshot(const wd::DocumentSnapshot& s) { return FromFields(s.id(), s.fields()); }
};
