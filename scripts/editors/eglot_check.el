;;; eglot_check.el --- the README's eglot configuration in a batch Emacs  -*- lexical-binding: t -*-
;; Loads the README's init.el ($CHECK_INIT), opens the project's start file ($CHECK_FILE), waits for
;; the known diagnostic in Flymake, and then uses the README's commands and keys as a user would:
;; the hover command, the completion that C-M-i runs, the definition key on a name of the project
;; and on a library type, the included file opened from its own folder, and the two workspace
;; commands, answering eglot's questions as the user would. Writes what the editor got, with the
;; client's warnings and errors and the servers it started, to the JSON file $CHECK_RESULT. With
;; $CHECK_MISSING set the server is not on the PATH, and only what the editor said is written.
;; A batch Emacs has no command loop: its post-command hook, which eglot-ensure and Flymake wait
;; for, and the idle timers of a user's pause between two commands (eglot sends its changes from
;; one), are run by hand.
(require 'json)
(require 'subr-x)
(package-activate-all)
(setq make-backup-files nil auto-save-default nil create-lockfiles nil)

(defvar check-problems nil)
(defvar check-asked nil)
(advice-add 'display-warning :before
            (lambda (type message &optional level &rest _)
              (when (memq level '(nil :warning :error :emergency))
                (push (format "warning (%s): %s" type message) check-problems))))

;; The client's answers with an error, and the server's messages shown as warnings or errors
;; (advised once the libraries are loaded, which define the functions anew).
(with-eval-after-load 'jsonrpc
  (advice-add 'jsonrpc--reply :before
              (lambda (_connection id &rest reply)
                (when (plist-get reply :error)
                  (push (format "error answer to %s: %S" id (plist-get reply :error)) check-problems)))))
(with-eval-after-load 'eglot
  (advice-add 'eglot-handle-notification :before
              (lambda (_server method &rest params)
                (when (and (eq method 'window/showMessage) (<= (plist-get params :type) 2))
                  (push (format "shown message: %s" (plist-get params :message)) check-problems)))))

;; The user's answers: yes to eglot's question before it edits, the offered choice (the first
;; action) to the server's question.
(advice-add 'y-or-n-p :override (lambda (prompt) (push prompt check-asked) t))
(advice-add 'completing-read :override
            (lambda (prompt collection &optional _predicate _require initial _history default &rest _)
              (push prompt check-asked)
              (or initial default (car collection))))

(defconst check-probe (json-read-from-string (getenv "CHECK_PROBE")))
(defun check-probe (key) (alist-get key check-probe))
(defun check-key (use) (alist-get use (alist-get 'emacs (check-probe 'keys))))

(defun check-wait (done)
  "Lets the client work until DONE gives non-nil or the probe's time is up."
  (let ((deadline (+ (float-time) (check-probe 'seconds))) value)
    (while (and (not (setq value (funcall done))) (< (float-time) deadline))
      (run-hooks 'post-command-hook)
      (accept-process-output nil 0.05))
    value))

(defun check-pause ()
  "The user's pause before the next command: the idle timers run."
  (dolist (timer (copy-sequence timer-idle-list))
    (timer-event-handler timer)))

(defun check-goto (position)
  (goto-char (point-min))
  (forward-line (aref position 0))
  (forward-char (aref position 1)))

(defun check-position (point)
  (save-excursion (goto-char point) (vector (1- (line-number-at-pos)) (current-column))))

(defun check-command (key)
  "The command that the README's KEY names: `M-x COMMAND', or a key sequence; nil if none."
  (let ((command (if (string-prefix-p "M-x " key) (intern (substring key 4)) (key-binding (kbd key)))))
    (and (commandp command) command)))

(defun check-run-key (key)
  (call-interactively (or (check-command key) (user-error "%s runs no command" key))))

(defun check-diagnostics ()
  (vconcat (mapcar (lambda (d)
                     (list (cons 'message (flymake-diagnostic-text d))
                           (cons 'severity (if (memq (flymake-diagnostic-type d) '(:error eglot-error)) 1 2))
                           (cons 'range (vconcat (check-position (flymake-diagnostic-beg d))
                                                 (check-position (flymake-diagnostic-end d))))))
                   (flymake-diagnostics))))

(defun check-shown (message)
  (seq-find (lambda (d) (string-suffix-p message (flymake-diagnostic-text d))) (flymake-diagnostics)))

(defun check-servers ()
  "The servers eglot runs, by the root of their project."
  (let (roots)
    (maphash (lambda (project servers) (dolist (_ servers) (push (project-root project) roots)))
             eglot--servers-by-project)
    roots))

(defun check-run ()
  (let ((file (getenv "CHECK_FILE")))
    (load (getenv "CHECK_INIT") nil t)
    (find-file file)
    (run-hooks 'post-command-hook)
    (if (getenv "CHECK_MISSING") (check-missing) (check-session file))))

(defun check-missing ()
  "What the editor said when it found no server to start."
  (check-pause)
  (run-hooks 'post-command-hook)
  (with-current-buffer "*Messages*"
    (dolist (line (split-string (buffer-string) "\n" t))
      (unless (string-prefix-p "Loading " line) (push (concat "message: " line) check-problems))))
  nil)

(defun check-session (file)
  (let ((result nil))
    (check-wait #'eglot-current-server)
    (check-wait (lambda () (check-shown (check-probe 'message))))
    (push (cons 'diagnostics (check-diagnostics)) result)
    ;; Every key and command of the table runs a command in the buffer.
    (push (cons 'checked (alist-get 'all (alist-get 'emacs (check-probe 'keys)))) result)
    (push (cons 'unbound (vconcat (seq-remove #'check-command (alist-get 'all (alist-get 'emacs (check-probe 'keys))))))
          result)
    (let ((server (eglot-current-server))
          (main (current-buffer)))
      (check-goto (check-probe 'hover))
      (check-run-key (check-key 'hover))
      (check-wait (lambda () (and (buffer-live-p eldoc--doc-buffer) (> (buffer-size eldoc--doc-buffer) 0))))
      (when (buffer-live-p eldoc--doc-buffer)
        (push (cons 'hover (with-current-buffer eldoc--doc-buffer (buffer-string))) result))
      ;; C-M-i completes with the functions of completion-at-point-functions; the first one that
      ;; answers gives the table that the completion offers.
      (check-goto (check-probe 'completion))
      (let ((capf (run-hook-wrapped 'completion-at-point-functions (lambda (f) (and (functionp f) (funcall f))))))
        (push (cons 'completion (vconcat (and capf (all-completions "" (nth 2 capf))))) result))
      (let (definitions)
        (seq-doseq (position (check-probe 'definitions))
          (switch-to-buffer main)
          (check-goto position)
          (check-run-key (check-key 'definition))
          (unless (eq (current-buffer) main)
            (push (list (cons 'file (buffer-file-name)) (cons 'line (thing-at-point 'line t))) definitions)
            (run-hooks 'post-command-hook)
            (unless (eq (eglot-current-server) server)
              (push (format "%s has another server than the project: %s" (buffer-file-name)
                            (if (eglot-current-server) (jsonrpc-name (eglot-current-server)) "none"))
                    check-problems))))
        (push (cons 'definitions (vconcat (reverse definitions))) result))
      ;; The included file opened from its own folder, as with C-x C-f.
      (find-file (expand-file-name "src/ship.k" (file-name-directory file)))
      (run-hooks 'post-command-hook)
      (check-wait (lambda () (eglot-managed-p)))
      (check-pause)
      (run-hooks 'post-command-hook)
      (let ((opened (seq-filter (lambda (b) (and (buffer-file-name b) (not (eq b main)))) (buffer-list))))
        (switch-to-buffer main)
        (dolist (step '((fix . fixed) (format . formatted)))
          (let ((before (buffer-string))
                (asked (length check-asked)))
            (check-pause)
            (check-run-key (check-key (car step)))
            (check-wait (lambda () (not (equal before (buffer-string)))))
            (when (eq (car step) 'fix) (check-wait (lambda () (> (length check-asked) (1+ asked)))))
            (push (cons (cdr step) (buffer-string)) result)))
        (check-pause)
        (check-wait (lambda () (and (= (length (flymake-diagnostics)) 1) (check-shown (check-probe 'message)))))
        (push (cons 'diagnostics_after (check-diagnostics)) result)
        (push (cons 'changed_elsewhere (vconcat (mapcar #'buffer-file-name (seq-filter #'buffer-modified-p opened))))
              result))
      (push (cons 'servers (length (check-servers))) result)
      (push (cons 'server_roots (vconcat (check-servers))) result)
      (when-let ((stderr (get-buffer (format "*%s stderr*" (jsonrpc-name server)))))
        (with-current-buffer stderr
          (dolist (line (split-string (buffer-string) "\n" t))
            (push (concat "server stderr: " line) check-problems))))
      (eglot-shutdown server))
    result))

(let ((result (condition-case failure (check-run)
                (error (push (format "Lisp error: %S" failure) check-problems) nil))))
  (push (cons 'editor (format "Emacs %s, eglot %s" emacs-version
                              (or (ignore-errors (package-version-join (package-desc-version (cadr (assq 'eglot package-alist)))))
                                  "?")))
        result)
  (push (cons 'asked (vconcat (reverse check-asked))) result)
  (push (cons 'problems (vconcat (reverse check-problems))) result)
  (with-temp-file (getenv "CHECK_RESULT") (insert (json-encode result))))
(kill-emacs 0)
