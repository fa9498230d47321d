/*
 * Compares two stored replay values, each read through its own graph, with an empty graph standing
 * in for a missing one.
 */
#include "platform/nrbf/GraphImporter.h"
#include "replay/ReplayEvent.h"

bool ReplayStoredValue::operator==(const ReplayStoredValue& o) const {
    static const wd::nrbf::Graph empty;
    return wd::nrbf::sameValue(graph ? *graph : empty, value, o.graph ? *o.graph : empty, o.value);
}
