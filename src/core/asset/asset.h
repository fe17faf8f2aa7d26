// The base of every file-backed resource that several owners may share (textures, sounds,
// compiled scripts, meshes). Assets live in boost::shared_ptr only; the registry keeps weak
// references, so an asset dies with its last owner.
#pragma once

#include <boost/enable_shared_from_this.hpp>
#include <boost/shared_ptr.hpp>

#include "core/asset/classid.h"

class TAsset : public boost::enable_shared_from_this<TAsset> {
public:
    static int ClassId() {
        static int const id = NewClassId();
        return id;
    }
    virtual char const* GetTypeName() const { return "TAsset"; }
    virtual bool IsKindOf(int id) const { return id == ClassId(); }

    virtual ~TAsset() = default;

    // Give up what can be rebuilt, and rebuild it; nothing to do for most assets.
    virtual void Release() {}
    virtual void Restore() {}

    // This asset as a T when it is one; empty otherwise (or when no shared_ptr owns it).
    template <class T>
    boost::shared_ptr<T> GetCast() {
        if (!IsKindOf(T::ClassId())) return boost::shared_ptr<T>();
        return boost::static_pointer_cast<T>(weak_from_this().lock());
    }

    // The same test on a pointer that may be empty.
    template <class T>
    static boost::shared_ptr<T> GetCast(boost::shared_ptr<TAsset> const& asset) {
        return asset ? asset->GetCast<T>() : boost::shared_ptr<T>();
    }

protected:
    TAsset() = default;
    TAsset(TAsset const&) = delete;
    TAsset& operator=(TAsset const&) = delete;
};
