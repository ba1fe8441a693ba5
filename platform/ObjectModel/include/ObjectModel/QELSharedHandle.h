// Shared handles to counted objects, and the containers of handles.
#pragma once

#include "ObjectModel/QELDynamicObject.h"
#include "ObjectModel/QELExceptions.h"

#include <cstddef>
#include <functional>
#include <list>
#include <type_traits>
#include <utility>
#include <vector>

// The message of a failed handle conversion.
inline constexpr const char* QELInvalidCastMessage =
    "The source and target handles have incompatible referent types";

// A handle holds one reference to a QELCountedObject. It keeps the counted base beside the typed
// pointer, so that a handle to an incomplete class can be declared, copied and destroyed; only the
// constructors that take an object or convert between classes need the class to be complete.
//
// The lock mode of the constructors (0, 1 or 2) is accepted for the object model's callers; every
// mode makes a handle that holds its own reference.
template <class T> class QELSharedHandle {
public:
    using element_type = T;

    QELSharedHandle() noexcept = default;
    QELSharedHandle(std::nullptr_t) noexcept {}
    explicit QELSharedHandle(T* object, int lockMode = 0) : m_object(object), m_counted(object) {
        (void)lockMode;
        if (m_counted)
            m_counted->addRef();
    }
    QELSharedHandle(const QELSharedHandle& other) noexcept
        : m_object(other.m_object), m_counted(other.m_counted) {
        if (m_counted)
            m_counted->addRef();
    }
    QELSharedHandle(const QELSharedHandle& other, int lockMode) noexcept : QELSharedHandle(other) {
        (void)lockMode;
    }
    QELSharedHandle(QELSharedHandle&& other) noexcept
        : m_object(std::exchange(other.m_object, nullptr)),
          m_counted(std::exchange(other.m_counted, nullptr)) {}
    // Converts a handle of another class: the referent must be of class T, else QELEInvalidCast is
    // thrown; a null handle converts to null.
    template <class U>
    QELSharedHandle(const QELSharedHandle<U>& other, int lockMode = 0)
        : QELSharedHandle(convert(other.get()), lockMode) {}

    ~QELSharedHandle() {
        if (m_counted)
            m_counted->release();
    }

    QELSharedHandle& operator=(const QELSharedHandle& other) noexcept {
        QELSharedHandle(other).swap(*this);
        return *this;
    }
    QELSharedHandle& operator=(QELSharedHandle&& other) noexcept {
        QELSharedHandle(std::move(other)).swap(*this);
        return *this;
    }
    QELSharedHandle& operator=(std::nullptr_t) noexcept {
        detach();
        return *this;
    }

    void swap(QELSharedHandle& other) noexcept {
        std::swap(m_object, other.m_object);
        std::swap(m_counted, other.m_counted);
    }
    // Lets go of the referent; the handle becomes null.
    void detach() noexcept { QELSharedHandle().swap(*this); }

    T* get() const noexcept { return m_object; }
    T* operator->() const noexcept { return m_object; }
    T& operator*() const noexcept { return *m_object; }
    bool isNull() const noexcept { return m_object == nullptr; }
    explicit operator bool() const noexcept { return m_object != nullptr; }

    // The counted object, the identity of the referent whatever the handle's class.
    const QELCountedObject* counted() const noexcept { return m_counted; }

    template <class U> bool operator==(const QELSharedHandle<U>& other) const noexcept {
        return m_counted == other.counted();
    }
    bool operator==(std::nullptr_t) const noexcept { return m_counted == nullptr; }

private:
    template <class U> static T* convert(U* object) {
        if (!object)
            return nullptr;
        if constexpr (std::is_convertible_v<U*, T*>) {
            return object;
        } else {
            T* target = dynamic_cast<T*>(object);
            if (!target)
                throw QELEInvalidCast(QELMessage(QELInvalidCastMessage));
            return target;
        }
    }

    T* m_object = nullptr;
    const QELCountedObject* m_counted = nullptr;
};

template <class T> struct std::hash<QELSharedHandle<T>> {
    std::size_t operator()(const QELSharedHandle<T>& handle) const noexcept {
        return std::hash<const void*>()(handle.counted());
    }
};

// A vector of handles. When an addition needs more room than it has, its capacity becomes the size
// needed rounded down to a multiple of 32, plus 32.
template <class T> class QELSharedVector {
public:
    using value_type = QELSharedHandle<T>;
    using Storage = std::vector<value_type>;
    using iterator = typename Storage::iterator;
    using const_iterator = typename Storage::const_iterator;
    using size_type = typename Storage::size_type;

    QELSharedVector() = default;

    size_type size() const noexcept { return m_items.size(); }
    bool empty() const noexcept { return m_items.empty(); }
    size_type capacity() const noexcept { return m_items.capacity(); }
    value_type& operator[](size_type i) { return m_items[i]; }
    const value_type& operator[](size_type i) const { return m_items[i]; }
    value_type& front() { return m_items.front(); }
    const value_type& front() const { return m_items.front(); }
    value_type& back() { return m_items.back(); }
    const value_type& back() const { return m_items.back(); }
    iterator begin() noexcept { return m_items.begin(); }
    iterator end() noexcept { return m_items.end(); }
    const_iterator begin() const noexcept { return m_items.begin(); }
    const_iterator end() const noexcept { return m_items.end(); }

    void push_back(const value_type& handle) {
        grow(m_items.size() + 1);
        m_items.push_back(handle);
    }
    void push_back(value_type&& handle) {
        grow(m_items.size() + 1);
        m_items.push_back(std::move(handle));
    }
    iterator insert(const_iterator at, const value_type& handle) {
        const auto offset = at - m_items.cbegin();
        grow(m_items.size() + 1);
        return m_items.insert(m_items.cbegin() + offset, handle);
    }
    iterator erase(const_iterator at) { return m_items.erase(at); }
    iterator erase(const_iterator first, const_iterator last) { return m_items.erase(first, last); }
    void pop_back() { m_items.pop_back(); }
    void clear() noexcept { m_items.clear(); }
    void reserve(size_type n) { m_items.reserve(n); }
    void resize(size_type n) {
        grow(n);
        m_items.resize(n);
    }

    bool operator==(const QELSharedVector& other) const { return m_items == other.m_items; }

private:
    void grow(size_type needed) {
        if (needed > m_items.capacity())
            m_items.reserve(needed / 32 * 32 + 32);
    }
    Storage m_items;
};

// A list of handles, walked from its first element to its last.
template <class T> using QELSharedList = std::list<QELSharedHandle<T>>;
