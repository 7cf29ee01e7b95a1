// A reader of the autoplay's match trace that knows the match's rules but none of its code:
// it replays every match from the trace's lines alone and lists where the lines disagree.
#pragma once

#include <istream>
#include <map>
#include <string>
#include <vector>

namespace wexo::testing {

struct TraceCheck {
    // What the replay made of one match's end.
    struct Final {
        int Zjyc = 0, Zjjc = 0, test = 0;
        bool won = false;
    };
    std::vector<Final> finals;  // per match, in trace order
    int matches = 0, events = 0, closes = 0;
    std::map<int, int> kinds;  // events by kind
    // Cases that autoplay must reach for the trace to prove anything about them.
    int sideDrawsOfSix = 0;  // a rating lead above 100
    int protections = 0, covers = 0;
    int onlineProtections = 0, onlineCovers = 0;
    int roleEvents = 0;  // kinds 3, 4 and 6 that found their role
    int onlineRoleEvents = 0;
    std::vector<std::string> faults;  // "line N: what disagreed"
};

TraceCheck checkTrace(std::istream& lines);

}  // namespace wexo::testing
