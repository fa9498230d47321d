/*
 * Builds, on the first call, the one table that lists the primitive members of each game class,
 * and hands out the same reference from then on.
 */
#include "editor/GameLibrary.h"

using wd::nrbf::PrimitiveType;

const wd::nrbf::KnownLayouts& gameClassLayouts() {
    // A function-local static is initialised once even if several threads arrive together, which
    // matters because the stream readers are per thread but share this table.
    static const wd::nrbf::KnownLayouts layouts = [] {
        wd::nrbf::KnownLayouts k;
        constexpr auto Single = PrimitiveType::Single, Int32 = PrimitiveType::Int32, Boolean = PrimitiveType::Boolean,
                       DateTime = PrimitiveType::DateTime;
        k.add("EditorMap", {{"time", DateTime}, {"camOrthor", Single}, {"isInvalid", Boolean}, {"canUpload", Boolean}});
        k.add("EditorObjectParameter", {{"id", Int32}, {"angle", Single}, {"isStaticObject", Boolean}, {"speed", Int32}});
        k.add("CustomVector2", {{"X", Single}, {"Y", Single}});
        k.add("CustomVector3", {{"X", Single}, {"Y", Single}, {"Z", Single}});
        k.add("ReplaySystem.Models.ReplayKey", {{"Time", Single}, {"Value", Single}});
        k.add("ReplaySystem.Models.Replay", {});
        k.add("ReplaySystem.Models.ReplayCurve", {});
        // C# names the field behind an automatic property this way, so the angle brackets belong
        // to the member name.
        k.add("ReplaySystem.Models.ReplayEvent", {{"<Time>k__BackingField", Single}});
        k.add("DismountData", {{"Time", DateTime}, {"PoseIndex", Int32}, {"Score", Single}});
        k.add("System.UnitySerializationHolder", {{"UnityType", Int32}});
        return k;
    }();
    return layouts;
}
