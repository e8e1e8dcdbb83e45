#pragma once

#include <QString>
#include <functional>
#include <optional>
#include <vector>

namespace tavolin::import {

// The Argon2id hashes of `passwords`, made by the sign-in's own code
// (UserRegister::hashPassword), in `workers` processes at once (0: one per
// core). Processes rather than threads: each hash maps 19 MiB and unmaps it
// again, and in one process every unmapping interrupts the processors of all
// its threads, which halves what the cores give; processes do not share it.
// `done` is called with the count hashed so far, `stop` asked meanwhile;
// nullopt when stopped or a hash failed (out of memory).
std::optional<std::vector<QString>> hashInWorkers(const std::vector<QString>& passwords,
                                                  unsigned workers,
                                                  const std::function<void(int)>& done,
                                                  const std::function<bool()>& stop);

}  // namespace tavolin::import
