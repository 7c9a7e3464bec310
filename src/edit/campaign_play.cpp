#include "edit/campaign_play.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <sstream>

namespace {

// How often the wait looks whether the game has ended.
const useconds_t POLL_US = 20000;
// What is kept of the launcher's words; the rest still goes to stderr.
const size_t KEPT_BYTES = 64 * 1024;

// In the child, between fork and exec: only calls that are safe there. Every signal was blocked
// across the fork, so none reaches the editor's handlers in here; each goes back to its default,
// and then the signals are let through.
void start_launcher(const std::string &launcher, const std::string &name, int error_fd)
{
    for (int number = 1; number < NSIG; ++number) {
        signal(number, SIG_DFL);
    }
    sigset_t none;
    sigemptyset(&none);
    sigprocmask(SIG_SETMASK, &none, nullptr);
    dup2(error_fd, STDERR_FILENO);
    close(error_fd);
    execl(launcher.c_str(), launcher.c_str(), "--campaign", name.c_str(),
          static_cast<char *>(nullptr));
    const char words[] = "peelrun-edit: cannot start the launcher\n";
    (void)!write(STDERR_FILENO, words, sizeof words - 1);
    _exit(127);
}

// Moves what the pipe holds to the editor's stderr and keeps the start of it.
void take_words(int fd, std::string &kept)
{
    char chunk[4096];
    ssize_t got;
    while ((got = read(fd, chunk, sizeof chunk)) > 0) {
        (void)!write(STDERR_FILENO, chunk, static_cast<size_t>(got));
        if (kept.size() < KEPT_BYTES) {
            kept.append(chunk, static_cast<size_t>(got));
        }
    }
}

std::string first_own_line(const std::string &words)
{
    std::istringstream lines(words);
    for (std::string line; std::getline(lines, line);) {
        // Without a sound card, the sound system fills stderr with its own lines.
        if (!line.empty() && line.compare(0, 4, "ALSA") != 0) {
            return line;
        }
    }
    return "";
}

}  // namespace

CampaignPlay play_campaign(const std::string &launcher, const std::string &name,
                           const std::atomic<bool> &stop)
{
    CampaignPlay play;
    if (access(launcher.c_str(), X_OK) != 0) {
        play.said = "no launcher at " + launcher + ": " + strerror(errno);
        return play;
    }
    int words[2];
    if (pipe2(words, O_CLOEXEC) != 0) {
        play.said = std::string("cannot start the launcher: ") + strerror(errno);
        return play;
    }
    sigset_t every, held;
    sigfillset(&every);
    pthread_sigmask(SIG_BLOCK, &every, &held);
    const pid_t child = fork();
    if (child == 0) {
        start_launcher(launcher, name, dup(words[1]));
    }
    pthread_sigmask(SIG_SETMASK, &held, nullptr);
    close(words[1]);
    if (child < 0) {
        close(words[0]);
        play.said = std::string("cannot start the launcher: ") + strerror(errno);
        return play;
    }
    play.started = true;
    fcntl(words[0], F_SETFL, fcntl(words[0], F_GETFL) | O_NONBLOCK);
    std::string kept;
    bool told_to_stop = false;
    int wait_status = 0;
    while (true) {
        take_words(words[0], kept);
        const pid_t ended = waitpid(child, &wait_status, WNOHANG);
        if (ended == child || (ended < 0 && errno != EINTR)) {
            break;
        }
        if (stop && !told_to_stop) {
            kill(child, SIGTERM);
            told_to_stop = true;
        }
        usleep(POLL_US);
    }
    // Whatever it wrote before it ended is in the pipe now.
    take_words(words[0], kept);
    close(words[0]);
    play.status = WIFEXITED(wait_status)
                      ? WEXITSTATUS(wait_status)
                      : 128 + (WIFSIGNALED(wait_status) ? WTERMSIG(wait_status) : 0);
    play.said = first_own_line(kept);
    return play;
}
