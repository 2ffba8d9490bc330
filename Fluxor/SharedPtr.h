// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "ReferenceCount.h"

#include <cstddef>
#include <new>
#include <utility>

namespace sharedptr {

// The program's reference-counted pointer: the object and one ReferenceCount,
// shared by every copy; the last copy deletes both. Not thread-safe: the
// objects it holds (radios) are shared on the user-interface thread only.
template <typename T>
class SharedPtr
{
public:
    SharedPtr() = default;
    SharedPtr(std::nullptr_t) {}
    explicit SharedPtr(T *object) : m_object(object)
    {
        if (!m_object)
            return;
        try {
            m_count = new ReferenceCount(1);
        } catch (...) {
            delete object;
            throw;
        }
    }
    SharedPtr(const SharedPtr &other) : m_object(other.m_object), m_count(other.m_count)
    {
        if (m_count)
            m_count->AddRef();
    }
    SharedPtr(SharedPtr &&other) noexcept : m_object(other.m_object), m_count(other.m_count)
    {
        other.m_object = nullptr;
        other.m_count = nullptr;
    }
    // A pointer to a derived class shares its counter with the base-class pointer.
    template <typename U>
    SharedPtr(const SharedPtr<U> &other) : m_object(other.m_object), m_count(other.m_count)
    {
        if (m_count)
            m_count->AddRef();
    }
    ~SharedPtr() { Drop(); }

    SharedPtr &operator=(SharedPtr other) noexcept
    {
        std::swap(m_object, other.m_object);
        std::swap(m_count, other.m_count);
        return *this;
    }

    T *get() const { return m_object; }
    T *operator->() const { return m_object; }
    T &operator*() const { return *m_object; }
    explicit operator bool() const { return m_object != nullptr; }
    // Number of pointers sharing the object; 0 for a null pointer.
    int Count() const { return m_count ? m_count->Count() : 0; }

    template <typename U>
    bool operator==(const SharedPtr<U> &other) const
    {
        return m_object == other.get();
    }
    template <typename U>
    bool operator!=(const SharedPtr<U> &other) const
    {
        return m_object != other.get();
    }

    // Shares `from`'s object as a T when it is one, else gives a null pointer.
    template <typename U>
    static SharedPtr DynamicCast(const SharedPtr<U> &from)
    {
        T *object = dynamic_cast<T *>(from.m_object);
        return object ? SharedPtr(object, from.m_count) : SharedPtr();
    }

private:
    template <typename U>
    friend class SharedPtr;

    SharedPtr(T *object, ReferenceCount *count) : m_object(object), m_count(count)
    {
        if (m_count)
            m_count->AddRef();
    }

    void Drop()
    {
        if (m_count && m_count->Release() == 0) {
            delete m_object;
            delete m_count;
        }
        m_object = nullptr;
        m_count = nullptr;
    }

    T *m_object = nullptr;
    ReferenceCount *m_count = nullptr;
};

} // namespace sharedptr
