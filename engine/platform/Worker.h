#pragma once
#include <exception>
#include <optional>
#include <thread>
#include <type_traits>
#include <utility>

namespace engine {

/// Runs work on a newly started thread that the caller joins at once, so the call blocks until the
/// work is done. An exception thrown by the work is carried back and rethrown on the calling
/// thread (a thread that ends by an exception would end the process). Not for long work: the
/// caller waits. Failing to start the thread throws std::system_error on the caller.
class Worker {
public:
    template <class F>
    static std::invoke_result_t<F&> Run(F&& work) {
        using R = std::invoke_result_t<F&>;
        std::exception_ptr error;
        if constexpr (std::is_void_v<R>) {
            std::thread t([&] {
                try {
                    work();
                } catch (...) {
                    error = std::current_exception();
                }
            });
            t.join();
            if (error) std::rethrow_exception(error);
        } else {
            std::optional<R> result;
            std::thread t([&] {
                try {
                    result.emplace(work());
                } catch (...) {
                    error = std::current_exception();
                }
            });
            t.join();
            if (error) std::rethrow_exception(error);
            return std::move(*result);
        }
    }
};

}  // namespace engine
