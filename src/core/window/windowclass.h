// Class identity of windows and messages: every class has a static ClassId() unique in the
// process, GetTypeName() with its own name and IsKindOf(id) that accepts its own id and
// those of its bases. A window class that can be made by type name has a free factory
// function "<Class>DynamicCreate", and its id is the key of that factory here, so that
// TWindow::CreateFromId(id) can make an instance from the id alone.
#pragma once

class TWindow;

using TWindowFactory = TWindow* (*)();

class TWindowClassRegistry {
public:
    // The next unused class id (1, 2, 3, ...), shared by windows and messages.
    static int NewClassId();
    // A new class id that names the factory.
    static int RegisterFactory(TWindowFactory factory);
    // The factory behind an id; null when the id names none.
    static TWindowFactory FindFactory(int id);
};

// Declares the identity members of a window or message class derived from Base.
#define VELMORA_IDENTITY(Class, Base)                             \
public:                                                           \
    static int ClassId() {                                        \
        static int const id = TWindowClassRegistry::NewClassId(); \
        return id;                                                \
    }                                                             \
    char const* GetTypeName() const override {                    \
        return #Class;                                            \
    }                                                             \
    bool IsKindOf(int id) const override {                        \
        return id == ClassId() || Base::IsKindOf(id);             \
    }

// The same for a window class with a factory: declare "TWindow* <Class>DynamicCreate();"
// before the class and put VELMORA_WINDOW_FACTORY(Class) in its source file.
#define VELMORA_IDENTITY_WITH_FACTORY(Class, Base)    \
public:                                               \
    static int ClassId();                             \
    char const* GetTypeName() const override {        \
        return #Class;                                \
    }                                                 \
    bool IsKindOf(int id) const override {            \
        return id == ClassId() || Base::IsKindOf(id); \
    }

#define VELMORA_WINDOW_FACTORY(Class)                                                       \
    TWindow* Class##DynamicCreate() {                                                       \
        return new Class();                                                                 \
    }                                                                                       \
    int Class::ClassId() {                                                                  \
        static int const id = TWindowClassRegistry::RegisterFactory(&Class##DynamicCreate); \
        return id;                                                                          \
    }
