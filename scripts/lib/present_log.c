/* Loaded into the demo program (LD_PRELOAD) by scripts/time-native.sh: writes the wall-clock time of
 * each buffer swap's return (the frame handed to the X server) and of the music's start (the demo's
 * clock starts just before it) to the file named by VELORIN_PRESENT_LOG, one line each:
 * "swap SECONDS" or "music SECONDS". The program itself is unchanged; each call goes on to the real
 * function. */
#define _GNU_SOURCE
#include <dlfcn.h>
#include <stdio.h>
#include <stdlib.h>
#include <time.h>

static FILE *logFile;

static void stamp(const char *what) {
    struct timespec now;
    clock_gettime(CLOCK_REALTIME, &now);
    if (!logFile) {
        const char *path = getenv("VELORIN_PRESENT_LOG");
        logFile = fopen(path ? path : "/dev/null", "w");
        if (!logFile) return;
        setvbuf(logFile, NULL, _IOLBF, 0);
    }
    fprintf(logFile, "%s %lld.%09ld\n", what, (long long)now.tv_sec, now.tv_nsec);
}

void SDL_GL_SwapWindow(void *window) {
    static void (*real)(void *);
    if (!real) real = (void (*)(void *))dlsym(RTLD_NEXT, "SDL_GL_SwapWindow");
    real(window);
    stamp("swap");
}

int Mix_PlayMusic(void *music, int loops) {
    static int (*real)(void *, int);
    if (!real) real = (int (*)(void *, int))dlsym(RTLD_NEXT, "Mix_PlayMusic");
    stamp("music");
    return real(music, loops);
}
