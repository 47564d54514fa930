/* max_rss REPORT COMMAND [ARG]...: runs COMMAND with this program's standard
 * streams, waits for it, writes its largest resident set in KiB (wait4's
 * ru_maxrss) to the file REPORT, and exits with its status.
 *
 * Linux charges a process the resident set it had before exec too, so a
 * command started straight from a large program (a benchmark holding its
 * data) reports at least that program's size. Started from this small one,
 * the figure is the command's own. */
#include <stdio.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

int main(int argc, char* argv[])
{
    if (argc < 3) {
        fprintf(stderr, "usage: %s REPORT COMMAND [ARG]...\n", argv[0]);
        return 127;
    }
    const pid_t pid = fork();
    if (pid < 0) {
        perror("max_rss: fork");
        return 127;
    }
    if (pid == 0) {
        execvp(argv[2], argv + 2);
        perror("max_rss: exec");
        _exit(127);
    }
    int status = 0;
    struct rusage usage;
    if (wait4(pid, &status, 0, &usage) < 0) {
        perror("max_rss: wait4");
        return 127;
    }
    FILE* report = fopen(argv[1], "w");
    if (report == NULL || fprintf(report, "%ld\n", usage.ru_maxrss) < 0 || fclose(report) != 0) {
        perror("max_rss: the report");
        return 127;
    }
    return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
}
