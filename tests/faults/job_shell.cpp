// A shell's job control, for the fault suite: runs the program as a foreground job in a process
// group of its own (so SIGTSTP can stop it, as at a shell prompt), writes its pid to a file, and
// ends with the job's status. Usage: job_shell PIDFILE PROGRAM [ARGUMENT...]

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <fstream>

int main(int argc, char** argv) {
  if (argc < 3) {
    std::fprintf(stderr, "usage: job_shell PIDFILE PROGRAM [ARGUMENT...]\n");
    return 2;
  }
  // A shell hands the terminal to its job from the background, as this does.
  signal(SIGTTOU, SIG_IGN);
  const pid_t job = fork();
  if (job < 0) return 127;
  if (job == 0) {
    setpgid(0, 0);
    tcsetpgrp(STDIN_FILENO, getpid());
    signal(SIGTTOU, SIG_DFL);
    execv(argv[2], argv + 2);
    _exit(127);
  }
  setpgid(job, job);
  tcsetpgrp(STDIN_FILENO, job);
  std::ofstream(argv[1]) << job << '\n';
  int status = 0;
  // A stopped job stays the foreground one; the test continues it.
  while (waitpid(job, &status, 0) < 0) {
  }
  if (WIFSIGNALED(status)) return 128 + WTERMSIG(status);
  return WEXITSTATUS(status);
}
