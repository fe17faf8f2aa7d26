// Class identity shared by assets (and any other class family that wants it): every class
// has a static ClassId() unique in the process, GetTypeName() with its own name, and
// IsKindOf(id) that accepts its own id and those of its bases.
#pragma once

// The next unused class id (1, 2, 3, ...). Ids come from one process-wide counter, so two
// classes never share one, whatever the size of a pointer.
int NewClassId();

// Declares the three identity members of a class derived from Base (which has them too).
#define VELMORA_CLASS_IDENTITY(Class, Base)           \
public:                                               \
    static int ClassId() {                            \
        static int const id = NewClassId();           \
        return id;                                    \
    }                                                 \
    char const* GetTypeName() const override {        \
        return #Class;                                \
    }                                                 \
    bool IsKindOf(int id) const override {            \
        return id == ClassId() || Base::IsKindOf(id); \
    }
