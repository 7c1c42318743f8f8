#pragma once

#include "VpbGeometryRecord.h"

#include <memory>

// The remembered-geometry record of one dialog class, keyed by <D, n>. The
// dialog mixin over D inherits it; D need not be complete here, so the
// record can be switched on before the dialog's form exists.
//
// GUI thread only: the record is shared by all dialogs of the class without
// locking.
template<typename D, int n>
class VpbRememberPos
{
public:
    // true creates the record (all -1) unless it exists, keeping what an
    // existing one has collected; false deletes it.
    static void enableRememberPos(bool on)
    {
        if (!on)
            rp.reset();
        else if (!rp)
            rp = std::make_unique<VpbGeometryRecord>();
    }

    // The record, or null while remembering is off.
    static VpbGeometryRecord *rememberedGeometry() { return rp.get(); }

protected:
    VpbRememberPos() = default;
    ~VpbRememberPos() = default;

    static inline std::unique_ptr<VpbGeometryRecord> rp;
};
