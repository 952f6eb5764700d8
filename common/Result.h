#pragma once

#include <QString>
#include <optional>
#include <utility>
#include <variant>

// Why a step of the logic did not do what it was asked, in words for people and the log; or that
// it was cancelled, which is told apart by its type, never by its words.
struct Failure {
    QString reason;
    bool cancelled = false;

    static Failure Cancelled() { return {QStringLiteral("cancelled"), true}; }
};

// What every step of the logic that can fail gives back: its value, or its Failure.
template <typename T> class [[nodiscard]] Result {
public:
    Result(T value) : m_outcome(std::move(value)) {}
    Result(Failure failure) : m_outcome(std::move(failure)) {}

    explicit operator bool() const { return std::holds_alternative<T>(m_outcome); }
    T& operator*() { return std::get<T>(m_outcome); }
    const T& operator*() const { return std::get<T>(m_outcome); }
    T* operator->() { return &std::get<T>(m_outcome); }
    const T* operator->() const { return &std::get<T>(m_outcome); }
    // Empty when it succeeded.
    QString Reason() const { return *this ? QString() : std::get<Failure>(m_outcome).reason; }
    bool Cancelled() const { return !*this && std::get<Failure>(m_outcome).cancelled; }
    // The failure, to hand on as the caller's own; only when it failed.
    const Failure& GetFailure() const { return std::get<Failure>(m_outcome); }

private:
    std::variant<T, Failure> m_outcome;
};

// A step that gives nothing back but can fail.
template <> class [[nodiscard]] Result<void> {
public:
    Result() = default;
    Result(Failure failure) : m_failure(std::move(failure)) {}

    explicit operator bool() const { return !m_failure; }
    QString Reason() const { return m_failure ? m_failure->reason : QString(); }
    bool Cancelled() const { return m_failure && m_failure->cancelled; }
    const Failure& GetFailure() const { return *m_failure; }

private:
    std::optional<Failure> m_failure;
};
